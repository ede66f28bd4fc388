/*
 * Maps handles to live objects through one process-wide slot table. Allocate and Release run from
 * Handled's constructor and destructor, and Resolve looks the target up whenever a Ref is read.
 * Released slots go on a free list and are used again.
 */
#include "engine/Handle.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Handled* target = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{1}; // slot 0 is never used: index 0 is null
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t live = 0;
};

// Built on the first call, so objects created during static initialization can already allocate.
Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

HandleId HandleTable::Allocate(Handled* target) {
    Table& table = TheTable();
    std::uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].target = target;
    ++table.live;
    return HandleId{index, table.slots[index].generation};
}

void HandleTable::Release(HandleId id) {
    Table& table = TheTable();
    if (id.IsNull() || id.index >= table.slots.size()) {
        return;
    }
    Slot& slot = table.slots[id.index];
    assert(slot.generation == id.generation);
    slot.target = nullptr;
    // Outdates the handles still held to this object: if slot 5 was at generation 1, its next user
    // gets {5, 2}, and {5, 1} resolves to null.
    ++slot.generation;
    table.freeSlots.push_back(id.index);
    --table.live;
}

Handled* HandleTable::Resolve(HandleId id) {
    Table& table = TheTable();
    if (id.IsNull() || id.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.target : nullptr;
}

std::uint32_t HandleTable::LiveCount() {
    return TheTable().live;
}

} // namespace engine
