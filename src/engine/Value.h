#pragma once
// A small dynamic value: what content files, scripts and bound calls pass around. Kept
// separate from the JSON library so that widely included headers stay light.
//
// One value holds one kind at a time (40 bytes): a content file reads into hundreds of
// thousands of them, and their size and number of allocations is most of what reading costs.
// Asked for another kind, a value answers as the empty one: AsString() of a number is "", the
// Items() of a text is no items.

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Value {
public:
    enum class Kind { Null, Bool, Int, Double, String, Array, Object };
    using Members = std::vector<std::pair<std::string, Value>>;

    Value() : intValue(0) {}
    Value(bool b) : kind(Kind::Bool), boolValue(b) {}
    Value(int i) : kind(Kind::Int), intValue(i) {}
    Value(std::int64_t i) : kind(Kind::Int), intValue(i) {}
    Value(double d) : kind(Kind::Double), doubleValue(d) {}
    Value(const char* s) : kind(Kind::String), stringValue(s) {}
    Value(const std::string& s) : kind(Kind::String), stringValue(s) {}
    Value(std::string&& s) : kind(Kind::String), stringValue(std::move(s)) {}

    Value(const Value& other);
    Value(Value&& other) noexcept : kind(other.kind) { MoveFrom(other); }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept {
        if (kind < Kind::String && this != &other) {
            // Nothing held here, so `other` cannot be inside this value.
            kind = other.kind;
            MoveFrom(other);
            return *this;
        }
        return MoveAssignSlowly(other);
    }
    ~Value() {
        if (kind >= Kind::String) {
            Release();
        }
    }

    static Value MakeArray(std::vector<Value> items = {});
    static Value MakeObject(Members members = {});

    Kind GetKind() const { return kind; }
    bool IsNull() const { return kind == Kind::Null; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsInt() const { return kind == Kind::Int; }
    bool IsNumber() const { return kind == Kind::Int || kind == Kind::Double; }
    bool IsString() const { return kind == Kind::String; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsObject() const { return kind == Kind::Object; }

    bool AsBool() const { return kind == Kind::Bool && boolValue; }
    // A number as an integer: decimals cut, numbers beyond the int64 range held to it.
    std::int64_t AsInt() const;
    double AsDouble() const {
        return kind == Kind::Int ? static_cast<double>(intValue)
                                 : (kind == Kind::Double ? doubleValue : 0.0);
    }
    const std::string& AsString() const { return kind == Kind::String ? stringValue : NoText(); }
    const std::vector<Value>& Items() const { return kind == Kind::Array ? items : NoItems(); }
    const Members& GetMembers() const { return kind == Kind::Object ? members : NoMembers(); }
    // To fill an array or an object in place; a value of another kind becomes an empty one.
    std::vector<Value>& Items();
    Members& GetMembers();

    // Make this value an empty text, array or object where it lies, with room for `reserve`
    // items or members: a reader builds a large tree without a temporary and a move per value.
    void EmplaceString(std::string_view text) {
        Clear();
        new (&stringValue) std::string(text);
        kind = Kind::String;
    }
    std::vector<Value>& EmplaceArray(std::size_t reserve) {
        Clear();
        new (&items) std::vector<Value>();
        kind = Kind::Array;
        items.reserve(reserve);
        return items;
    }
    Members& EmplaceObject(std::size_t reserve) {
        Clear();
        new (&members) Members();
        kind = Kind::Object;
        members.reserve(reserve);
        return members;
    }

    const Value* Find(std::string_view key) const;
    // Makes this an object if it is not one.
    void Set(std::string key, Value value);

    // "int", "text", ... for error messages.
    static const char* KindName(Kind kind);
    const char* KindName() const { return KindName(kind); }

    // Compact display: numbers in decimal, booleans as true/false, texts as they are.
    std::string ToDisplay() const;
    // Parses a scenario word: true/false, integers, decimals, [json], {json}, else text.
    static Value FromWord(std::string_view word);
    // Parses JSON text (throws std::runtime_error with the parser's message).
    static Value ParseJson(std::string_view text);

private:
    static const std::string& NoText();
    static const std::vector<Value>& NoItems();
    static const Members& NoMembers();

    // Takes what `other` holds (of this value's kind, already set); `other` keeps its kind,
    // emptied, as a moved-from string or vector is.
    void MoveFrom(Value& other) noexcept {
        switch (kind) {
        case Kind::Null:
            intValue = 0;
            break;
        case Kind::Bool:
            boolValue = other.boolValue;
            break;
        case Kind::Int:
            intValue = other.intValue;
            break;
        case Kind::Double:
            doubleValue = other.doubleValue;
            break;
        case Kind::String:
            new (&stringValue) std::string(std::move(other.stringValue));
            break;
        case Kind::Array:
            new (&items) std::vector<Value>(std::move(other.items));
            break;
        case Kind::Object:
            new (&members) Members(std::move(other.members));
            break;
        }
    }
    Value& MoveAssignSlowly(Value& other) noexcept;
    // Back to null.
    void Clear() noexcept {
        if (kind >= Kind::String) {
            Release();
        }
        kind = Kind::Null;
        intValue = 0;
    }
    // Ends the text, array or object held.
    void Release() noexcept;

    Kind kind = Kind::Null;
    union {
        bool boolValue;
        std::int64_t intValue;
        double doubleValue;
        std::string stringValue;
        std::vector<Value> items;
        Members members;
    };
};

} // namespace engine
