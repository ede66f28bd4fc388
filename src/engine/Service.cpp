/*
 * Turns a failed service lookup into an error line, preferring the registered type name over the
 * implementation-defined typeid one.
 */
#include "engine/Service.h"

#include "engine/Log.h"
#include "engine/Reflection.h"

#include <string>

namespace engine::detail {

void LogMissingService(std::string_view caller, std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    Log::Error(std::string(caller) + ": there is no live " + (info ? info->name : type.name()));
}

} // namespace engine::detail
