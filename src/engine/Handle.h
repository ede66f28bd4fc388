#pragma once
// Generation-checked handles. Anything that can outlive the object it points at (class-level
// instances, reference fields, listeners, delayed calls) holds a Ref, which reads as null once
// the object is gone. Index 0 is the null handle; a reused slot has a new generation.

#include <cstdint>

namespace engine {

struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    friend bool operator==(HandleId, HandleId) = default;
};

class Handled;

class HandleTable {
public:
    static HandleId Allocate(Handled* target);
    static void Release(HandleId id);
    static Handled* Resolve(HandleId id);
    static std::uint32_t LiveCount();
};

// Base of everything a Ref can point at. Not copyable: a handle names one object.
class Handled {
public:
    Handled() : handleId(HandleTable::Allocate(this)) {}
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() { HandleTable::Release(handleId); }

    HandleId Handle() const { return handleId; }

private:
    HandleId handleId;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id(target ? static_cast<const Handled*>(target)->Handle() : HandleId{}) {}

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    HandleId Id() const { return id; }
    void Reset() { id = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id == b.id; }

private:
    HandleId id;
};

} // namespace engine
