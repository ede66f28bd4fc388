#pragma once
// A small dynamic value: what content files, scripts and bound calls pass around. Kept
// separate from the JSON library so that widely included headers stay light.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Value {
public:
    enum class Kind { Null, Bool, Int, Double, String, Array, Object };
    using Members = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    Value(bool b) : kind(Kind::Bool), boolValue(b) {}
    Value(int i) : kind(Kind::Int), intValue(i) {}
    Value(std::int64_t i) : kind(Kind::Int), intValue(i) {}
    Value(double d) : kind(Kind::Double), doubleValue(d) {}
    Value(const char* s) : kind(Kind::String), stringValue(s) {}
    Value(std::string s) : kind(Kind::String), stringValue(std::move(s)) {}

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

    bool AsBool() const { return boolValue; }
    // A number as an integer: decimals cut, numbers beyond the int64 range held to it.
    std::int64_t AsInt() const;
    double AsDouble() const {
        return kind == Kind::Int ? static_cast<double>(intValue) : doubleValue;
    }
    const std::string& AsString() const { return stringValue; }
    const std::vector<Value>& Items() const { return items; }
    std::vector<Value>& Items() { return items; }
    const Members& GetMembers() const { return members; }
    Members& GetMembers() { return members; }

    const Value* Find(std::string_view key) const;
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
    Kind kind = Kind::Null;
    bool boolValue = false;
    std::int64_t intValue = 0;
    double doubleValue = 0.0;
    std::string stringValue;
    std::vector<Value> items;
    Members members;
};

} // namespace engine
