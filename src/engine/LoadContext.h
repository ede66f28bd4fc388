#pragma once
// Where a value being read comes from (file and JSON pointer) and what went wrong. Content
// errors read "content/scenes/mainMenu.json: /objects/0/components/1/fontSize: expected a
// number, found text".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
struct ContentStore;

class LoadContext {
public:
    std::string file;
    std::string pointer;
    std::string error;          // the first failure, complete with file and pointer
    std::string reason;         // the first failure alone
    std::string failurePointer; // and where it was, for readers that keep their own pointer

    // References resolve after the whole tree is built; until then they wait here.
    std::vector<std::function<bool()>> fixups;
    // Resolves an object path of the tree being built (or of the live scene for scripts).
    std::function<Object*(std::string_view path)> findObject;
    bool deferReferences = true;
    // Scenes: "." and "./Child/..." in a reference start at the object whose field it is (in
    // a template "." is the template's root, which findObject answers).
    bool pathsFromSelf = false;
    Object* self = nullptr;
    const ContentStore* content = nullptr; // for template names
    // Script words: an unquoted 12 or true may stand for the text "12" or "true".
    bool wordsMayBeText = false;

    bool Fail(std::string_view why);
    bool Failed() const { return !error.empty(); }
    void Push(std::string_view segment);
    void PushIndex(std::size_t index);
    void Pop();
    bool RunFixups();
};

// Keeps the pointer in step with a nested read.
class PointerScope {
public:
    PointerScope(LoadContext& ctx, std::string_view segment) : ctx(ctx) { ctx.Push(segment); }
    PointerScope(LoadContext& ctx, std::size_t index) : ctx(ctx) { ctx.PushIndex(index); }
    ~PointerScope() { ctx.Pop(); }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    LoadContext& ctx;
};

} // namespace engine
