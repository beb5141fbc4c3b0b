/*
 * Converts between JSON values and C++ fields, steered by ValueDesc and TypeInfo.
 * ValueReader::Read switches on the kind and recurses for lists, optionals and records; a null
 * destination means check only, so the same code serves the check when a file is read and the fill
 * when objects are built. Enter and Leave keep the field path and JSON pointer in step with the
 * recursion, so an error names its place. References go through the scope: slots tell what an
 * object will have, and live objects are picked only when building_ is set. ValueWriter goes the
 * opposite way, from fields to JSON.
 */
#include "engine/content/detail/ValueCodec.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/AuthoredEvent.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::content::detail {

namespace {

// A short picture of a wrong value for messages.
std::string Describe(const JsonValue& j) {
    switch (j.kind()) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Bool: return j.boolValue() ? "true" : "false";
    case JsonValue::Kind::String: {
        std::string s = j.stringValue();
        // A string of 41 bytes is cut to 37 plus three dots, so the picture holds at most 40 bytes
        // between the quotes.
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return "\"" + s + "\"";
    }
    case JsonValue::Kind::Integer: return j.Dump();
    // The value, not its text: "2.50" is shown as 2.5.
    case JsonValue::Kind::Float: return JsonValue::NumberText(j.numberValue());
    case JsonValue::Kind::Object: return "an object";
    case JsonValue::Kind::Array: return "a list of " + std::to_string(j.size());
    }
    return "an unsupported value";
}

// Straight from the number's text to the nearest float, so a dumped float reads back bit for bit.
bool ToFloat(const JsonValue& j, float& out) {
    if (j.isNumber()) {
        const std::optional<float> f = j.ToFloat();
        if (!f) return false;
        out = *f;
        return true;
    }
    if (j.isString()) {
        const std::string& s = j.stringValue();
        // JSON has no literal for infinity, so these two spellings stand in; FloatJson writes the
        // same words. Other strings are refused, "NaN" among them.
        if (s == "Infinity") return out = std::numeric_limits<float>::infinity(), true;
        if (s == "-Infinity") return out = -std::numeric_limits<float>::infinity(), true;
    }
    return false;
}

// Whole numbers, also written as 3.0.
bool ToInteger(const JsonValue& j, int64_t lo, int64_t hi, int64_t& out) {
    if (j.isInteger()) {
        // A value that fits uint64_t is not negative, so only hi is tested; this relies on lo
        // being zero or below, as it is for the callers here. Negative numbers take the int64_t
        // path below.
        if (std::optional<uint64_t> u = j.ToUint64()) {
            if (*u > static_cast<uint64_t>(hi)) return false;
            out = static_cast<int64_t>(*u);
            return true;
        }
        std::optional<int64_t> v = j.ToInt64();
        if (!v) return false;
        out = *v;
        return out >= lo && out <= hi;
    }
    if (j.isFloat()) {
        double v = j.numberValue();
        // Tested before the cast, since converting a double outside the int64_t range is
        // undefined. 3.0 passes as 3, 3.5 fails on floor, and NaN fails because it differs from
        // itself.
        if (std::floor(v) != v || v < static_cast<double>(lo) || v > static_cast<double>(hi)) return false;
        out = static_cast<int64_t>(v);
        return true;
    }
    return false;
}

// The shortest decimal text of a float ("0.1", "2").
std::string FloatText(float value) {
    char buf[32];
    // to_chars without a precision gives the shortest text that reads back to the same float. It
    // adds no terminating zero, hence the end pointer.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// A float as files spell it: the shortest decimal, or the words JSON has none for.
JsonValue FloatJson(float value) {
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return JsonValue::FromFloat(value);
}

// Lists [a, b, ...] or objects {"x": a, ...} of numbers.
template <size_t N>
bool Floats(const JsonValue& j, const char* const (&names)[N], float (&out)[N]) {
    // Both forms need exactly N entries. In an object that also rules out unknown keys, because N
    // members must cover N different names. On false, out may be partly written, so callers pass a
    // local array and copy it after success.
    if (j.isArray()) {
        if (j.size() != N) return false;
        for (size_t i = 0; i < N; ++i)
            if (!ToFloat(j[i], out[i])) return false;
        return true;
    }
    if (j.isObject()) {
        if (j.size() != N) return false;
        for (size_t i = 0; i < N; ++i) {
            const JsonValue* it = j.Find(names[i]);
            if (!it || !ToFloat(*it, out[i])) return false;
        }
        return true;
    }
    return false;
}

// Unchecked cast: the ValueDesc kind is the sole evidence that dst points at a live T, so case and
// type must agree.
template <class T>
T& At(void* dst) {
    return *static_cast<T*>(dst);
}

// Position counts in these tables: names[i] fills out[i], so the order must match the braces in
// Read that build the value.
const char* const kXY[] = {"x", "y"};
const char* const kXYZ[] = {"x", "y", "z"};
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRect[] = {"x", "y", "width", "height"};
const char* const kKey[] = {"time", "value", "inTangent", "outTangent"};

const TypeInfo* FindTypeByName(std::string_view name) {
    if (name == "GameObject") return TypeOf<GameObject>();
    if (name == "Transform") return TypeOf<Transform>();
    if (name == "Component") return TypeOf<Component>();
    return TypeRegistry::Get().Find(name);
}

// Does an object whose components are known serve a reference to `type`?
bool SlotServes(const ObjectSlot& slot, const TypeInfo* type) {
    // An incomplete slot has had its component problem reported, so doubt counts as a yes and no
    // second error follows.
    if (slot.incomplete) return true;
    if (type == TypeOf<GameObject>() || type == TypeOf<Object>() || type == TypeOf<Transform>() ||
        type == TypeOf<Component>())
        return true;
    for (const TypeInfo* c : slot.components)
        if (c->IsA(type)) return true;
    return false;
}

} // namespace

// Gives the address from which a field of the declaring type is found. The casting function
// belongs to that type, not to the object's own, since a field from a base class needs the base's
// address. A record is passed through unchanged, and an instance with nothing set yields null.
void* Instance::As(const TypeInfo* declaring) const {
    if (object) return declaring->fromObject ? declaring->fromObject(object) : nullptr;
    if (asset) return declaring->fromAsset ? declaring->fromAsset(asset) : nullptr;
    return record;
}

// Copies the text, so callers may pass temporaries. Sets the base to which Enter and EnterIndex
// append: with Spawner as the subject's field, entry 2 of its field waves reads Spawner.waves[2].
void ValueReader::SetSubject(std::string_view object, std::string_view field, std::string_view pointer) {
    object_.assign(object);
    field_.assign(field);
    pointer_.assign(pointer);
}

void ValueReader::Error(std::string message) { report_.Add(object_, field_, std::move(message), pointer_); }

bool ValueReader::Wrong(const JsonValue& j, std::string_view expected) {
    Error("expected " + std::string(expected) + ", got " + Describe(j));
    return false;
}

// The Mark holds both lengths from before the key was added, which is what Leave needs to restore
// them. An Enter needs its Leave on every path out, or later errors would name the wrong place.
ValueReader::Mark ValueReader::Enter(std::string_view key) {
    Mark m{field_.size(), pointer_.size()};
    if (!field_.empty()) field_ += '.';
    field_ += key;
    AppendKey(pointer_, key);
    return m;
}

ValueReader::Mark ValueReader::EnterIndex(size_t index) {
    Mark m{field_.size(), pointer_.size()};
    field_ += '[';
    field_ += std::to_string(index);
    field_ += ']';
    AppendIndex(pointer_, index);
    return m;
}

// Goes by the members in the JSON, so a field the file leaves out keeps its value. A bad member
// does not stop the loop; the others are still checked and, with a destination, written.
bool ValueReader::ReadFields(const JsonValue& fields, const TypeInfo& type, const Instance& inst) {
    if (!fields.isObject()) return Wrong(fields, "an object of " + type.name + " fields");
    bool ok = true;
    for (const JsonMember& member : fields.members()) {
        const std::string& key = member.key;
        const TypeInfo* declaring = nullptr;
        const FieldInfo* field = nullptr;
        // Searches the type itself first and then its bases, so a derived field hides a base field
        // of the same name. The declaring type is kept because address() expects a pointer to that
        // type.
        for (const TypeInfo* t = &type; t && !field; t = t->base)
            for (const FieldInfo& f : t->fields)
                if (f.name == key) {
                    field = &f;
                    declaring = t;
                    break;
                }
        Mark m = Enter(key);
        if (!field) {
            Error(type.name + " has no field \"" + key + "\"");
            ok = false;
        } else {
            // Two cases give a null address: an empty instance, which means check only, and a live
            // one that is not of the declaring type, which is an error.
            void* self = inst.empty() ? nullptr : inst.As(declaring);
            void* dst = self ? field->address(self) : nullptr;
            if (!inst.empty() && !dst) {
                Error("cannot be set on this object (not a " + declaring->name + ")");
                ok = false;
            } else if (!Read(member.value, *field->desc, dst)) {
                ok = false;
            }
        }
        Leave(m);
    }
    return ok;
}

// Reads one value of the kind d describes; dst must point at that C++ type, or be null to check
// only. The problem has been reported by the time false is returned. Simple kinds leave dst
// untouched on failure, while lists, optionals, records and events may be partly written.
bool ValueReader::Read(const JsonValue& j, const ValueDesc& d, void* dst) {
    switch (d.kind) {
    case ValueKind::Bool:
        if (!j.isBool()) return Wrong(j, "true or false");
        if (dst) At<bool>(dst) = j.boolValue();
        return true;
    case ValueKind::Int32: {
        int64_t v = 0;
        if (!ToInteger(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
            return Wrong(j, "a whole number (int)");
        if (dst) At<int32_t>(dst) = static_cast<int32_t>(v);
        return true;
    }
    case ValueKind::UInt32: {
        int64_t v = 0;
        bool ok = ToInteger(j, 0, std::numeric_limits<uint32_t>::max(), v);
        if (!ok && j.isString()) {
            // Hex words ("0x1A2B3C4D") read better for identities.
            const std::string& s = j.stringValue();
            // At most ten characters means at most eight hex digits, so the result fits 32 bits.
            // Parsing starts behind the prefix, and *end must be the final zero: "0x1F" gives 31,
            // "0x1G" stops at G and is refused.
            if (s.size() > 2 && s.size() <= 10 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
                char* end = nullptr;
                unsigned long long x = std::strtoull(s.c_str() + 2, &end, 16);
                if (end && *end == '\0') ok = true, v = static_cast<int64_t>(x);
            }
        }
        if (!ok) return Wrong(j, "a whole number from 0 to 4294967295 (uint) or \"0x\" and hex digits");
        if (dst) At<uint32_t>(dst) = static_cast<uint32_t>(v);
        return true;
    }
    case ValueKind::Float: {
        float v = 0;
        if (!ToFloat(j, v)) return Wrong(j, "a number (float)");
        if (dst) At<float>(dst) = v;
        return true;
    }
    case ValueKind::String:
        if (!j.isString()) return Wrong(j, "a string");
        if (dst) At<std::string>(dst) = j.stringValue();
        return true;
    case ValueKind::Char:
        // size() counts bytes, so a character outside ASCII, which takes two or more in UTF-8, is
        // refused.
        if (!j.isString() || j.stringValue().size() != 1) return Wrong(j, "a string of one character");
        if (dst) At<char>(dst) = j.stringValue()[0];
        return true;
    case ValueKind::Enum: {
        int64_t number = 0;
        // Kept as a flag because number stays 0 for a string, and 0 may well be the value of an
        // entry. A number passes only if it equals a listed value; 2.0 counts as 2.
        const bool isNumber = j.isNumber() && ToInteger(j, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max(), number);
        for (const EnumEntry& e : d.enumEntries)
            if ((j.isString() && j.stringValue() == e.name) || (isNumber && number == e.value)) {
                if (dst) d.setEnum(dst, e.value);
                return true;
            }
        std::string names;
        for (const EnumEntry& e : d.enumEntries) names += (names.empty() ? "" : ", ") + std::string(e.name);
        return Wrong(j, "one of " + names + " (or its number)");
    }
    case ValueKind::Vector2: {
        float f[2];
        if (!Floats(j, kXY, f)) return Wrong(j, "Vector2 as [x, y]");
        if (dst) At<Vector2>(dst) = {f[0], f[1]};
        return true;
    }
    case ValueKind::Vector3: {
        float f[3];
        if (!Floats(j, kXYZ, f)) return Wrong(j, "Vector3 as [x, y, z]");
        if (dst) At<Vector3>(dst) = {f[0], f[1], f[2]};
        return true;
    }
    case ValueKind::Vector3Int: {
        // Does not go through Floats: above 16777216 a float cannot hold every whole number, so
        // 16777217 would turn into 16777216.
        int64_t v[3] = {};
        bool ok = j.isArray() && j.size() == 3;
        for (size_t i = 0; ok && i < 3; ++i)
            ok = ToInteger(j[i], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v[i]);
        if (!ok && j.isObject() && j.size() == 3) {
            ok = true;
            for (size_t i = 0; ok && i < 3; ++i) {
                const JsonValue* it = j.Find(kXYZ[i]);
                ok = it != nullptr &&
                     ToInteger(*it, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v[i]);
            }
        }
        if (!ok) return Wrong(j, "Vector3Int as [x, y, z] of whole numbers");
        if (dst) At<Vector3Int>(dst) = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])};
        return true;
    }
    case ValueKind::Quaternion: {
        float e[3];
        float q[4];
        // The array test keeps {x, y, z} objects out, which Floats alone would accept as three
        // Euler angles.
        if (j.isArray() && Floats(j, kXYZ, e)) {
            if (dst) At<Quaternion>(dst) = Quaternion::Euler(e[0], e[1], e[2]);
            return true;
        }
        if (j.isObject() && Floats(j, kXYZW, q)) {
            // Scales to unit length: {0, 0, 0, 2} has length 2 and becomes {0, 0, 0, 1}. The
            // negated comparison also catches NaN, and isfinite the infinite length that an
            // "Infinity" entry gives.
            float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
            if (!(len > 1e-6f) || !std::isfinite(len)) {
                Error("a rotation {x, y, z, w} needs a length above zero");
                return false;
            }
            // Written-out unit rotations stay bit for bit as they are, so dumps read back exactly.
            if (std::fabs(len - 1.0f) < 1e-5f) len = 1.0f;
            if (dst) At<Quaternion>(dst) = {q[0] / len, q[1] / len, q[2] / len, q[3] / len};
            return true;
        }
        return Wrong(j, "a rotation as Euler degrees [x, y, z] or {\"x\", \"y\", \"z\", \"w\"}");
    }
    case ValueKind::Color: {
        Color c;
        bool ok = false;
        if (j.isArray() && (j.size() == 3 || j.size() == 4)) {
            // The preset 1 is the alpha when three numbers are given: [1, 0, 0] becomes (1, 0, 0,
            // 1).
            float f[4] = {0, 0, 0, 1};
            ok = true;
            for (size_t i = 0; ok && i < j.size(); ++i) ok = ToFloat(j[i], f[i]);
            c = {f[0], f[1], f[2], f[3]};
        } else if (j.isString()) {
            if (auto parsed = Color::Parse(j.stringValue())) c = *parsed, ok = true;
        }
        if (!ok) return Wrong(j, "a colour as [r, g, b, a] or \"#RRGGBB\"");
        if (dst) At<Color>(dst) = c;
        return true;
    }
    case ValueKind::Rect: {
        float f[4];
        if (!Floats(j, kRect, f)) return Wrong(j, "Rect as [x, y, width, height]");
        if (dst) At<Rect>(dst) = {f[0], f[1], f[2], f[3]};
        return true;
    }
    case ValueKind::Curve: {
        if (!j.isArray()) return Wrong(j, "a curve as a list of keys [time, value, inTangent, outTangent]");
        // Built aside and moved in at the end, so a list with a bad key leaves the field's old
        // curve in place.
        AnimationCurve curve;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            const JsonValue& k = j[i];
            // Tangents left out stay 0: [1, 5] gives {1, 5, 0, 0}. A list of three is refused.
            float f[4] = {0, 0, 0, 0};
            bool keyOk = false;
            if (k.isArray() && (k.size() == 2 || k.size() == 4)) {
                keyOk = true;
                for (size_t n = 0; keyOk && n < k.size(); ++n) keyOk = ToFloat(k[n], f[n]);
            } else if (k.isObject()) {
                keyOk = k.Contains("time") && k.Contains("value");
                for (const JsonMember& member : k.members()) {
                    if (!keyOk) break;
                    size_t n = 0;
                    while (n < 4 && member.key != kKey[n]) ++n;
                    // n is 4 when no name matched, so an unknown key spoils the entry before f is
                    // indexed.
                    keyOk = n < 4 && ToFloat(member.value, f[n]);
                }
            }
            Mark m = EnterIndex(i);
            if (!keyOk) {
                Wrong(k, "a key [time, value] or [time, value, inTangent, outTangent]");
                ok = false;
            } else if (curve.AddKey(Keyframe{f[0], f[1], f[2], f[3]}) < 0) {
                Error("a second key at time " + FloatText(f[0]) + " (or a time or value that is not finite)");
                ok = false;
            }
            Leave(m);
        }
        if (ok && dst) At<AnimationCurve>(dst) = std::move(curve);
        return ok;
    }
    case ValueKind::Array: {
        if (!j.isArray()) return Wrong(j, d.typeName);
        // fixedCount 0 marks a list of free length, which is resized below; a fixed one must match
        // exactly.
        if (d.fixedCount && j.size() != d.fixedCount) {
            Error("expected exactly " + std::to_string(d.fixedCount) + " values (" + d.typeName + "), got " +
                  std::to_string(j.size()));
            return false;
        }
        // Sized before the loop because d.at gives addresses inside the list, which a later resize
        // could move.
        if (dst && !d.fixedCount) d.resize(dst, j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            Mark m = EnterIndex(i);
            // Read stands left of && so that later elements are still checked after one has
            // failed.
            ok = Read(j[i], *d.element, dst ? d.at(dst, i) : nullptr) && ok;
            Leave(m);
        }
        return ok;
    }
    case ValueKind::Optional:
        if (j.isNull()) {
            if (dst) d.resize(dst, 0);
            return true;
        }
        // An optional is handled as a list of zero or one elements, so the element has to exist
        // before its address is taken.
        if (dst) d.resize(dst, 1);
        return Read(j, *d.element, dst ? d.at(dst, 0) : nullptr);
    case ValueKind::Record: {
        const TypeInfo* type = d.record();
        Instance inst;
        // A null dst makes the instance empty, which ReadFields takes as check only.
        inst.record = dst;
        return ReadFields(j, *type, inst);
    }
    case ValueKind::ObjectRef: return ReadObjectRef(j, d, dst);
    case ValueKind::AssetRef: return ReadAssetRef(j, d, dst);
    case ValueKind::TemplateRef: return ReadTemplateRef(j, d, dst);
    case ValueKind::Event: return ReadEvent(j, d, dst);
    }
    Error("this kind of value cannot be read");
    return false;
}

// Judges from the file's slots alone, so it works before objects exist. A scope is needed, the id
// must be known, and then the slot must serve the type. Without a type function, whatever object
// has the id will do.
bool ValueReader::CheckObject(std::string_view id, bool wantsGameObject, const TypeInfo* (*type)(),
                              std::string_view typeName) {
    if (!scope_) {
        Error("a data asset cannot refer to scene objects");
        return false;
    }
    const ObjectSlot* slot = scope_->FindSlot(id);
    if (!slot) {
        Error("no object with id \"" + std::string(id) + "\" in this file");
        return false;
    }
    if (wantsGameObject || !type || SlotServes(*slot, type())) return true;
    Error("object \"" + std::string(id) + "\" has no " + std::string(typeName));
    return false;
}

// Looks at live objects and so gives null when the scope has none built. The GameObject itself is
// tried before its components, and among those the first accepted one in list order wins, so an id
// cannot reach a second component of the same type.
Object* ValueReader::PickObject(std::string_view id, bool wantsGameObject,
                                const std::function<bool(Object*)>& accepts) {
    GameObject* go = scope_ ? scope_->FindBuilt(id) : nullptr;
    if (!go) return nullptr;
    if (wantsGameObject || !accepts) return go;
    if (accepts(go)) return go;
    for (const auto& c : go->components())
        if (!c->IsDestroyed() && accepts(c.get())) return c.get();
    return nullptr;
}

bool ValueReader::ReadObjectRef(const JsonValue& j, const ValueDesc& d, void* dst) {
    if (j.isNull()) {
        if (dst) d.setObject(dst, nullptr);
        return true;
    }
    if (!j.isString()) return Wrong(j, "an object id (" + d.typeName + ") or null");
    const std::string& id = j.stringValue();
    // Strips four characters in front and one behind for messages: from a name of the form
    // Ref<Door>, nine characters long, substr(4, 4) leaves Door. Names of five characters or fewer
    // are used whole.
    std::string wanted = d.typeName.size() > 5 ? d.typeName.substr(4, d.typeName.size() - 5) : d.typeName;
    if (!CheckObject(id, d.wantsGameObject, d.objectType, wanted)) return false;
    if (!building_) return true;
    Object* o = PickObject(id, d.wantsGameObject, d.accepts);
    if (!o) {
        Error("object \"" + id + "\" has no " + wanted);
        return false;
    }
    if (dst) d.setObject(dst, o);
    return true;
}

bool ValueReader::ReadAssetRef(const JsonValue& j, const ValueDesc& d, void* dst) {
    if (j.isNull()) {
        if (dst) d.setAsset(dst, nullptr);
        return true;
    }
    if (!j.isString()) return Wrong(j, "an asset path (" + d.typeName + ") or null");
    std::string problem;
    // Resolved in both passes, so checking a file already asks for the assets it names, and a bad
    // path shows up before anything is built.
    const Asset* a = db_ ? db_->Resolve(j.stringValue(), problem) : nullptr;
    if (!a) {
        Error(db_ ? problem : "assets cannot be loaded here");
        return false;
    }
    if (!d.acceptsAsset(a)) {
        const TypeInfo* t = TypeRegistry::Get().TypeOfInstance(*a);
        Error("asset \"" + a->assetPath() + "\" is a " + (t ? t->name : std::string("different asset")) +
              ", expected " + d.typeName);
        return false;
    }
    if (dst) d.setAsset(dst, a);
    return true;
}

bool ValueReader::ReadTemplateRef(const JsonValue& j, const ValueDesc& d, void* dst) {
    if (j.isNull()) {
        if (dst) d.setTemplate(dst, nullptr);
        return true;
    }
    if (!j.isString()) return Wrong(j, "a template path or null");
    std::string problem;
    std::shared_ptr<const Template> t = db_ ? db_->ResolveTemplate(j.stringValue(), problem, d.deferred) : nullptr;
    if (!t) {
        Error(db_ ? problem : "templates cannot be loaded here");
        return false;
    }
    if (dst) d.setTemplate(dst, std::move(t));
    return true;
}

// Finds the method for a call from the target's slot, without a live object. With a component
// name, only the first component of that type is searched; without one, GameObject and then the
// listed components are tried in order, and the first that has the method wins. Transform is not
// tried unless it is named.
bool ValueReader::ResolveCall(const ObjectSlot& slot, std::string_view component, std::string_view method,
                              CallTarget& out, std::string& error) {
    // Writes out only on a hit. declaring is the type that declares the method, perhaps a base,
    // and the later fromObject cast goes by it.
    auto tryType = [&](const TypeInfo* t, int index) {
        const TypeInfo* declaring = nullptr;
        const MethodInfo* m = t->FindMethod(method, &declaring);
        if (!m) return false;
        out = CallTarget{index, declaring, m};
        return true;
    };
    if (!component.empty()) {
        const TypeInfo* wanted = FindTypeByName(component);
        if (!wanted) {
            error = "unknown component type \"" + std::string(component) + "\"";
            return false;
        }
        // -3 marks not found, so it must differ from kGameObject and kTransform.
        int index = -3;
        const TypeInfo* type = wanted;
        if (wanted == TypeOf<GameObject>()) index = CallTarget::kGameObject;
        else if (wanted == TypeOf<Transform>()) index = CallTarget::kTransform;
        else
            for (size_t i = 0; i < slot.components.size(); ++i)
                if (slot.components[i]->IsA(wanted)) {
                    index = static_cast<int>(i);
                    // Switches to the component's real type, so content may name a base class and
                    // still call a method that the derived class declares.
                    type = slot.components[i];
                    break;
                }
        if (index == -3) {
            error = "the target has no " + std::string(component);
            return false;
        }
        if (tryType(type, index)) return true;
        error = type->name + " has no method \"" + std::string(method) + "\" callable from content";
        return false;
    }
    if (tryType(TypeOf<GameObject>(), CallTarget::kGameObject)) return true;
    std::string names = "GameObject";
    for (size_t i = 0; i < slot.components.size(); ++i) {
        if (tryType(slot.components[i], static_cast<int>(i))) return true;
        names += ", " + slot.components[i]->name;
    }
    error = "no method \"" + std::string(method) + "\" callable from content on the target (" + names + ")";
    return false;
}

bool ValueReader::ReadEvent(const JsonValue& j, const ValueDesc& d, void* dst) {
    if (!j.isArray()) return Wrong(j, "a list of calls {\"target\", \"method\", \"argument\"}");
    if (!scope_) {
        Error("a data asset cannot wire calls to scene objects");
        return false;
    }
    // calls is null when only checking; ReadCall then gets null as well and runs its tests without
    // a result. Otherwise the field's former calls are replaced, not extended.
    AuthoredCalls* calls = dst ? d.calls(dst) : nullptr;
    if (calls) calls->calls.clear();
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        Mark m = EnterIndex(i);
        AuthoredCall call;
        if (ReadCall(j[i], calls ? &call : nullptr)) {
            if (calls) calls->calls.push_back(std::move(call));
        } else {
            ok = false;
        }
        Leave(m);
    }
    return ok;
}

// Checks a call in stages, from its keys through target and method to the argument, and stops at
// the first problem. scope_ is used without a test, since ReadEvent has made sure of it. out is
// filled only after the whole call has passed.
bool ValueReader::ReadCall(const JsonValue& j, AuthoredCall* out) {
    if (!j.isObject()) return Wrong(j, "a call {\"target\", \"method\", \"argument\"}");
    for (const JsonMember& member : j.members())
        if (member.key != "target" && member.key != "component" && member.key != "method" && member.key != "argument") {
            Mark m = Enter(member.key);
            Error("unknown key in a call (use target, component, method, argument)");
            Leave(m);
            return false;
        }
    const JsonValue* target = j.Find("target");
    const JsonValue* method = j.Find("method");
    const JsonValue* component = j.Find("component");
    const JsonValue* argument = j.Find("argument");
    if (!target || !target->isString()) {
        Error("a call needs \"target\": the id of an object of this file");
        return false;
    }
    if (!method || !method->isString()) {
        Error("a call needs \"method\": the name of a method callable from content");
        return false;
    }
    if (component != nullptr && !component->isString()) {
        Mark m = Enter("component");
        Wrong(*component, "a component type name");
        Leave(m);
        return false;
    }
    const std::string& id = target->stringValue();
    const ObjectSlot* slot = scope_->FindSlot(id);
    if (!slot) {
        Mark m = Enter("target");
        Error("no object with id \"" + id + "\" in this file");
        Leave(m);
        return false;
    }
    CallTarget resolved;
    std::string problem;
    // An absent component and an empty one come to the same: ResolveCall then searches the whole
    // target.
    if (!ResolveCall(*slot, !component ? std::string_view() : component->stringValue(), method->stringValue(), resolved,
                     problem)) {
        if (slot->incomplete) return false; // the method may be on the component already reported
        Mark m = Enter("method");
        Error(problem);
        Leave(m);
        return false;
    }

    CallArgument arg;
    arg.kind = resolved.method->argument;
    // null counts as no argument, which suits a method that takes none and an Object parameter;
    // the other kinds report it as missing.
    const bool has = argument != nullptr && !argument->isNull();
    Mark m = Enter("argument");
    bool ok = true;
    // The cases end in break, not return, so that Leave below is reached. The comma expressions
    // report the error and then yield false for ok.
    switch (arg.kind) {
    case CallArgument::Kind::None:
        if (has) ok = Wrong(*argument, "no argument (" + resolved.method->name + " takes none)");
        break;
    case CallArgument::Kind::Bool:
        if (!has || !argument->isBool())
            ok = has ? Wrong(*argument, "true or false") : (Error("missing: the method takes a bool"), false);
        else arg.b = argument->boolValue();
        break;
    case CallArgument::Kind::Int: {
        int64_t v = 0;
        if (!has || !ToInteger(*argument, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
            ok = has ? Wrong(*argument, "a whole number (int)") : (Error("missing: the method takes an int"), false);
        else arg.i = static_cast<int32_t>(v);
        break;
    }
    case CallArgument::Kind::Float:
        if (!has || !ToFloat(*argument, arg.f))
            ok = has ? Wrong(*argument, "a number (float)") : (Error("missing: the method takes a float"), false);
        break;
    case CallArgument::Kind::String:
        if (!has || !argument->isString())
            ok = has ? Wrong(*argument, "a string") : (Error("missing: the method takes a string"), false);
        else arg.s = argument->stringValue();
        break;
    case CallArgument::Kind::Object:
        if (!has) break; // null: the method gets no object
        if (!argument->isString()) {
            ok = Wrong(*argument, "an object id or null");
            break;
        }
        // A null argumentType lets CheckObject accept whatever object has the id; the live check
        // by acceptsObject follows once objects exist.
        ok = CheckObject(argument->stringValue(), false, resolved.method->argumentType,
                         resolved.method->argumentType ? resolved.method->argumentType()->name : "object");
        if (ok && building_) {
            Object* o = PickObject(argument->stringValue(), false, resolved.method->acceptsObject);
            if (!o) {
                Error("object \"" + argument->stringValue() + "\" does not fit " + resolved.method->name);
                ok = false;
            }
            arg.object = o;
        }
        break;
    }
    Leave(m);
    if (!ok) return false;

    // The file's slot is now matched with the live object. Component 0 of the slot is
    // components()[1], behind the Transform, and both the bounds and the cast are tested in case
    // the live list differs from what the file said.
    if (building_ && out) {
        GameObject* go = scope_->FindBuilt(id);
        Object* t = nullptr;
        if (go) {
            if (resolved.component == CallTarget::kGameObject) t = go;
            else if (resolved.component == CallTarget::kTransform) t = go->transform();
            else if (static_cast<size_t>(resolved.component) + 1 < go->components().size())
                t = go->components()[static_cast<size_t>(resolved.component) + 1].get();
        }
        if (!t || !resolved.declaring->fromObject || !resolved.declaring->fromObject(t)) {
            Error("the target of " + resolved.method->name + " was not built as its file says");
            return false;
        }
        out->target = t;
        out->declaringType = resolved.declaring;
        out->method = resolved.method;
        out->argument = std::move(arg);
    }
    return true;
}

// ---- writing ----------------------------------------------------------------------------------

JsonValue ValueWriter::Reference(const Object* o) const {
    // A component is written as its GameObject, so which component was meant is not kept. Without
    // objectName the object's path is written, not its id in a file.
    if (!o || o->IsDestroyed()) return nullptr;
    const GameObject* go = dynamic_cast<const GameObject*>(o);
    if (!go) {
        if (auto* c = dynamic_cast<const Component*>(o)) go = c->gameObject();
    }
    if (!go) return nullptr;
    return objectName ? objectName(go) : JsonValue(go->path());
}

JsonValue ValueWriter::WriteFields(const TypeInfo& type, const Instance& inst) const {
    JsonValue out = JsonValue::Object();
    std::vector<std::pair<const TypeInfo*, const FieldInfo*>> fields;
    type.AllFields(fields);
    for (auto& [declaring, field] : fields) {
        void* self = inst.As(declaring);
        // Fields whose declaring type does not fit the instance are left out rather than written
        // as null.
        if (!self) continue;
        out.Set(field->name, Write(*field->desc, field->addressConst(self)));
    }
    return out;
}

JsonValue ValueWriter::Write(const ValueDesc& d, const void* src) const {
    switch (d.kind) {
    case ValueKind::Bool: return *static_cast<const bool*>(src);
    case ValueKind::Int32: return *static_cast<const int32_t*>(src);
    case ValueKind::UInt32: return static_cast<std::uint64_t>(*static_cast<const uint32_t*>(src));
    case ValueKind::Float: return FloatJson(*static_cast<const float*>(src));
    case ValueKind::String: return *static_cast<const std::string*>(src);
    case ValueKind::Char: return std::string(1, *static_cast<const char*>(src));
    case ValueKind::Enum: {
        // The first entry with this value gives the name, so of two names sharing a value the
        // earlier is written. A value without a name is written as a number.
        int32_t v = d.getEnum(src);
        for (const EnumEntry& e : d.enumEntries)
            if (e.value == v) return e.name;
        return v;
    }
    case ValueKind::Vector2: {
        auto v = *static_cast<const Vector2*>(src);
        return JsonValue::Array({FloatJson(v.x), FloatJson(v.y)});
    }
    case ValueKind::Vector3: {
        auto v = *static_cast<const Vector3*>(src);
        return JsonValue::Array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
    }
    case ValueKind::Vector3Int: {
        auto v = *static_cast<const Vector3Int*>(src);
        return JsonValue::Array({JsonValue(v.x), JsonValue(v.y), JsonValue(v.z)});
    }
    case ValueKind::Quaternion: {
        // As the rotation itself rather than Euler angles, which would not read back exactly.
        auto q = *static_cast<const Quaternion*>(src);
        JsonValue o = JsonValue::Object();
        o.Set("x", FloatJson(q.x));
        o.Set("y", FloatJson(q.y));
        o.Set("z", FloatJson(q.z));
        o.Set("w", FloatJson(q.w));
        return o;
    }
    case ValueKind::Color: {
        auto c = *static_cast<const Color*>(src);
        return JsonValue::Array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
    }
    case ValueKind::Rect: {
        auto r = *static_cast<const Rect*>(src);
        JsonValue o = JsonValue::Object();
        o.Set("x", FloatJson(r.x));
        o.Set("y", FloatJson(r.y));
        o.Set("width", FloatJson(r.width));
        o.Set("height", FloatJson(r.height));
        return o;
    }
    case ValueKind::Curve: {
        // Keys are written with both tangents, so the four-number form that Read accepts comes out
        // even when the tangents are 0.
        JsonValue keys = JsonValue::Array();
        for (const Keyframe& k : static_cast<const AnimationCurve*>(src)->keys())
            keys.Append(JsonValue::Array(
                {FloatJson(k.time), FloatJson(k.value), FloatJson(k.inTangent), FloatJson(k.outTangent)}));
        return keys;
    }
    case ValueKind::Array: {
        JsonValue list = JsonValue::Array();
        size_t n = d.count(src);
        for (size_t i = 0; i < n; ++i) list.Append(Write(*d.element, d.atConst(src, i)));
        return list;
    }
    case ValueKind::Optional:
        if (d.count(src) == 0) return nullptr;
        return Write(*d.element, d.atConst(src, 0));
    case ValueKind::Record: {
        Instance inst;
        // Instance holds a plain void*, but WriteFields reads through addressConst, so nothing is
        // changed.
        inst.record = const_cast<void*>(src);
        return WriteFields(*d.record(), inst);
    }
    case ValueKind::ObjectRef: return Reference(d.getObject(src));
    case ValueKind::AssetRef: {
        const Asset* a = d.getAsset(src);
        return a ? JsonValue(a->assetPath()) : JsonValue();
    }
    case ValueKind::TemplateRef: {
        const Template* t = d.getTemplate(src);
        return t ? JsonValue(t->name()) : JsonValue();
    }
    case ValueKind::Event: {
        JsonValue list = JsonValue::Array();
        const AuthoredCalls* calls = d.calls(const_cast<void*>(src));
        for (const AuthoredCall& call : calls->calls) {
            JsonValue c = JsonValue::Object();
            Object* target = call.target.get();
            c.Set("target", Reference(target));
            // A target that is a GameObject gets no "component" key; ResolveCall then tries
            // GameObject first and finds the method there.
            if (auto* comp = dynamic_cast<const Component*>(target)) {
                const TypeInfo* t = dynamic_cast<const Transform*>(comp) ? TypeOf<Transform>()
                                                                         : TypeRegistry::Get().TypeOfInstance(*comp);
                if (t) c.Set("component", t->name);
            }
            c.Set("method", call.method ? call.method->name : std::string());
            switch (call.argument.kind) {
            case CallArgument::Kind::None: break;
            case CallArgument::Kind::Bool: c.Set("argument", call.argument.b); break;
            case CallArgument::Kind::Int: c.Set("argument", call.argument.i); break;
            case CallArgument::Kind::Float: c.Set("argument", FloatJson(call.argument.f)); break;
            case CallArgument::Kind::String: c.Set("argument", call.argument.s); break;
            case CallArgument::Kind::Object: c.Set("argument", Reference(call.argument.object.get())); break;
            }
            list.Append(std::move(c));
        }
        return list;
    }
    }
    return nullptr;
}

} // namespace engine::content::detail
