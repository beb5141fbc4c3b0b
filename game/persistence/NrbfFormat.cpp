/*
 * Classifies and names the numeric codes of the binary save format and strips assembly names from
 * written .NET type names. The name functions map a code to fixed text, which the reader puts into
 * its error messages. CanonicalTypeName drives the recursive CopyType over a name with one shared
 * position and output string, and falls back to the name as written when the brackets do not match
 * up. No function here keeps state between calls.
 */
#include "game/persistence/NrbfFormat.h"

namespace game::nrbf {

// Code 4 is a gap in the numbering, so the plain range 1 to 16 would let it through; 0, 17 and 18
// fail the range itself.
bool IsValuePrimitive(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    }
    return "unknown";
}

std::string_view RecordTypeName(std::uint8_t code) {
    switch (static_cast<RecordType>(code)) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
    }
    // Parser::Named compares with this exact word to add the number of a code that has no name, so
    // both must change together.
    return "unknown";
}

namespace {
// Copies one type name starting at pos into out, dropping assembly names of generic arguments.
// Returns false on a malformed name.
bool CopyType(std::string_view s, std::size_t& pos, std::string& out) {
    while (pos < s.size() && s[pos] != '[' && s[pos] != ']' && s[pos] != ',') out += s[pos++];
    // A name may carry several bracket groups in a row: List`1[[Guid]][] takes the generic branch
    // first and the array branch on the second turn.
    while (pos < s.size() && s[pos] == '[') {
        if (pos + 1 < s.size() && s[pos + 1] == '[') {
            // Generic arguments: [[Type, Assembly],[Type, Assembly]]
            out += '[';
            ++pos;
            for (;;) {
                if (pos >= s.size() || s[pos] != '[') return false;
                out += '[';
                ++pos;
                // The argument may be generic itself. The nested call leaves pos just after its
                // type; anything there but a comma or a closing bracket fails the check for ']'
                // below.
                if (!CopyType(s, pos, out)) return false;
                if (pos < s.size() && s[pos] == ',') {
                    // Skips the assembly part of this argument without copying it, up to but not
                    // including the closing bracket.
                    while (pos < s.size() && s[pos] != ']') {
                        if (s[pos] == '[') return false;
                        ++pos;
                    }
                }
                if (pos >= s.size() || s[pos] != ']') return false;
                out += ']';
                ++pos;
                if (pos < s.size() && s[pos] == ',') {
                    out += ',';
                    ++pos;
                    continue;
                }
                if (pos >= s.size() || s[pos] != ']') return false;
                out += ']';
                ++pos;
                break;
            }
        } else {
            // Array suffix: [] or [,,]
            while (pos < s.size() && s[pos] != ']') {
                if (s[pos] != '[' && s[pos] != ',' && s[pos] != '*') return false;
                out += s[pos++];
            }
            if (pos >= s.size()) return false;
            out += s[pos++];
        }
    }
    return true;
}
} // namespace

std::string CanonicalTypeName(std::string_view fullName) {
    std::string out;
    std::size_t pos = 0;
    if (!CopyType(fullName, pos, out)) return std::string(fullName);
    // The copy may stop only at the end or before the comma of an outer assembly name: "Foo, Bar"
    // gives "Foo", while "Foo]" is returned whole.
    if (pos < fullName.size() && fullName[pos] != ',') return std::string(fullName);
    return out;
}

} // namespace game::nrbf
