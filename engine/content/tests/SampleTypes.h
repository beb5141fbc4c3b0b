/*
 * Gives the content tests a small set of assets, records and components whose reflected fields and
 * methods can be filled and called from files. Each reflection block ties a name used in content
 * to a member, and RegisterSampleTypes adds the asset and component classes to the registry.
 * Door's methods write to the shared Journal, so a test can read back which calls arrived, on
 * which object and in what order. Members left out of the reflection blocks, such as
 * partnerAtAwake and samples, are set by the code itself for tests to inspect.
 */
#pragma once
// Component and asset classes of the test content: every kind of authored field, a nested
// record, references of every sort and methods callable from content.
#include "engine/content/AuthoredEvent.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace sample {

// Alert is third in the list but has the value 5, so code that mixes up position and value gives a
// wrong result. The numbers are repeated in STRIKE_ENUM below and must be changed together.
enum class Mode { Idle = 0, Patrol = 1, Alert = 5 };

} // namespace sample

STRIKE_ENUM(sample::Mode, {"Idle", 0}, {"Patrol", 1}, {"Alert", 5});

namespace sample {

// Shortest text of a float ("2.5").
inline std::string Short(float f) {
    char buf[32];
    // to_chars writes no terminating zero, so the string ends at r.ptr. The shortest form of a
    // float needs far fewer than 32 characters.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// Calls made from content, in order, so tests can read them back.
struct Journal {
    // One list for the whole program, with entries such as "Door:AddScore(3)". Nothing in this
    // header empties it, so entries from earlier calls stay until a user of the list clears it.
    static inline std::vector<std::string> lines;
};

class ItemData : public engine::Asset {
public:
    std::string _title;
    int32_t _price = 0;
    // A plain pointer to another asset: the item doesn't own its upgrade.
    const ItemData* _upgrade = nullptr;
    STRIKE_REFLECT(ItemData, engine::Asset) {
        r.Field("_title", &ItemData::_title);
        r.Field("_price", &ItemData::_price);
        r.Field("_upgrade", &ItemData::_upgrade);
    }
};

// An item with a persistent identity, as saves refer to shop items.
class KeyedItem : public ItemData {
public:
    std::string _key;
    // An empty key means the item has no persistent identity, rather than an identity that is the
    // empty string.
    std::optional<std::string> PersistentId() const override {
        return _key.empty() ? std::nullopt : std::optional(_key);
    }
    // Must stay the same text as the field name registered below, since it names the field that
    // PersistentId reads.
    std::string_view PersistentIdField() const override { return "_key"; }
    STRIKE_REFLECT(KeyedItem, ItemData) { r.Field("_key", &KeyedItem::_key); }
};

// Builds its samples once loaded, like a synthesised clip; refuses a length of zero or less.
class ToneData : public engine::Asset {
public:
    // The default of zero means a tone whose file leaves out the length is refused.
    float _length = 0;
    int32_t _rate = 100;
    std::vector<float> samples;
    // Needs _length and _rate to be filled first. The length is checked before it is turned into a
    // count, because a negative float can't be converted to size_t. The fraction is dropped: 0.255
    // at a rate of 100 gives 25 samples, each 0.5.
    bool OnLoaded(std::string& error) override {
        if (_length <= 0) {
            error = "a tone needs a length above zero";
            return false;
        }
        samples.assign(static_cast<size_t>(_length * static_cast<float>(_rate)), 0.5f);
        return true;
    }
    STRIKE_REFLECT(ToneData, engine::Asset) {
        r.Field("_length", &ToneData::_length);
        r.Field("_rate", &ToneData::_rate);
    }
};

struct Step {
    std::string text;
    float delay = 0;
    std::vector<int32_t> codes;
    STRIKE_RECORD(Step) {
        r.Field("text", &Step::text);
        r.Field("delay", &Step::delay);
        r.Field("codes", &Step::codes);
    }
};

// A pair of objects to swap, as level content authors them.
struct Swap {
    engine::Ref<engine::GameObject> from;
    engine::Ref<engine::GameObject> to;
    STRIKE_RECORD(Swap) {
        r.Field("from", &Swap::from);
        r.Field("to", &Swap::to);
    }
};

class Door : public engine::Component {
public:
    bool _open = false;
    float _speed = 1;
    engine::Ref<Door> _partner;
    engine::AuthoredEvent<> _onOpened;
    // Not reflected: it keeps what _partner pointed to during Awake, so a test can tell a
    // reference filled in time from one filled later.
    Door* partnerAtAwake = nullptr;

    // Fields are filled before Awake: a partner set in the file is already there.
    void Awake() override { partnerAtAwake = _partner.get(); }
    // The flag and the journal entry come before the event, so listeners already see the door
    // open, and their own entries follow "Open".
    void Open() {
        _open = true;
        Note("Open");
        _onOpened.Invoke();
    }
    // Records the argument only; _open stays as it was.
    void SetOpen(bool open) { Note(std::string("SetOpen(") + (open ? "true" : "false") + ")"); }
    void AddScore(int n) { Note("AddScore(" + std::to_string(n) + ")"); }
    void SetSpeed(float s) {
        _speed = s;
        Note("SetSpeed(" + Short(s) + ")");
    }
    void Say(const std::string& s) { Note("Say(" + s + ")"); }
    // A null transform is accepted and recorded as "Follow(null)", so a call without a target can
    // be told from one that never arrived.
    void Follow(engine::Transform* t) { Note("Follow(" + std::string(t ? t->gameObject()->name() : "null") + ")"); }
    // Reads the name of the object the door sits on, so the door must be attached before a method
    // that records is called.
    void Note(const std::string& what) const { Journal::lines.push_back(gameObject()->name() + ":" + what); }

    // The listed methods take nothing, a bool, an int, a float, a string and an object reference,
    // one of each. Note is a helper and is left out.
    STRIKE_REFLECT(Door, engine::Component) {
        r.Field("_open", &Door::_open);
        r.Field("_speed", &Door::_speed);
        r.Field("_partner", &Door::_partner);
        r.Field("_onOpened", &Door::_onOpened);
        r.Method("Open", &Door::Open);
        r.Method("SetOpen", &Door::SetOpen);
        r.Method("AddScore", &Door::AddScore);
        r.Method("SetSpeed", &Door::SetSpeed);
        r.Method("Say", &Door::Say);
        r.Method("Follow", &Door::Follow);
    }
};

// A door that also counts; its methods and fields come partly from Door.
class CountingDoor : public Door {
public:
    int32_t _opened = 0;
    void Count() { Note("Count"); }
    STRIKE_REFLECT(CountingDoor, Door) {
        r.Field("_opened", &CountingDoor::_opened);
        r.Method("Count", &CountingDoor::Count);
    }
};

// Every kind of authored field at once.
class Everything : public engine::Component {
public:
    bool _flag = false;
    int32_t _count = 0;
    uint32_t _mask = 0;
    float _speed = 0;
    std::string _label;
    char _key = ' ';
    Mode _mode = Mode::Idle;
    engine::Vector2 _offset;
    engine::Vector3 _point;
    engine::Vector3Int _cell;
    engine::Quaternion _turn;
    engine::Color _tint;
    engine::Rect _area;
    engine::AnimationCurve _curve;
    std::vector<float> _weights;
    std::array<int32_t, 3> _triple{};
    // An optional tells a field that was left out from one authored as zero.
    std::optional<float> _limit;
    std::optional<engine::Vector3> _spot;
    Step _step;
    std::vector<Step> _steps;
    std::vector<Swap> _swaps;
    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::Transform> _anchor;
    engine::Ref<Door> _door;
    std::vector<engine::Ref<Door>> _doors;
    const ItemData* _item = nullptr;
    std::vector<const ItemData*> _shelf;
    const ToneData* _tone = nullptr;
    // Held by shared ownership, so the template lives at least as long as this component refers to
    // it, unlike the plain asset pointers above.
    std::shared_ptr<const engine::Template> _prefab;
    engine::AuthoredEvent<> _onUse;
    engine::AuthoredEvent<int> _onScore;

    // A member added above also needs a line here, under the same name, or content can't fill it.
    STRIKE_REFLECT(Everything, engine::Component) {
        r.Field("_flag", &Everything::_flag);
        r.Field("_count", &Everything::_count);
        r.Field("_mask", &Everything::_mask);
        r.Field("_speed", &Everything::_speed);
        r.Field("_label", &Everything::_label);
        r.Field("_key", &Everything::_key);
        r.Field("_mode", &Everything::_mode);
        r.Field("_offset", &Everything::_offset);
        r.Field("_point", &Everything::_point);
        r.Field("_cell", &Everything::_cell);
        r.Field("_turn", &Everything::_turn);
        r.Field("_tint", &Everything::_tint);
        r.Field("_area", &Everything::_area);
        r.Field("_curve", &Everything::_curve);
        r.Field("_weights", &Everything::_weights);
        r.Field("_triple", &Everything::_triple);
        r.Field("_limit", &Everything::_limit);
        r.Field("_spot", &Everything::_spot);
        r.Field("_step", &Everything::_step);
        r.Field("_steps", &Everything::_steps);
        r.Field("_swaps", &Everything::_swaps);
        r.Field("_target", &Everything::_target);
        r.Field("_anchor", &Everything::_anchor);
        r.Field("_door", &Everything::_door);
        r.Field("_doors", &Everything::_doors);
        r.Field("_item", &Everything::_item);
        r.Field("_shelf", &Everything::_shelf);
        r.Field("_tone", &Everything::_tone);
        r.Field("_prefab", &Everything::_prefab);
        r.Field("_onUse", &Everything::_onUse);
        r.Field("_onScore", &Everything::_onScore);
    }
};

// Names a round it only builds when it fires: the round's file is read at that moment.
class Launcher : public engine::Component {
public:
    std::shared_ptr<const engine::Template> _round;

    STRIKE_REFLECT(Launcher, engine::Component) { r.DeferredTemplate("_round", &Launcher::_round); }
};

// Step, Swap and Mode are missing here because they occur only inside the fields of other types.
inline void RegisterSampleTypes() {
    auto& r = engine::content::TypeRegistry::Get();
    r.Register<ItemData>();
    r.Register<KeyedItem>();
    r.Register<ToneData>();
    r.Register<Door>();
    r.Register<CountingDoor>();
    r.Register<Everything>();
    r.Register<Launcher>();
}

} // namespace sample
