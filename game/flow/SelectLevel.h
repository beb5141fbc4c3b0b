#pragma once
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class EpisodeLevel;

// One entry of the level list, made from the level-entry template.
class SelectLevel : public engine::Component {
public:
    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::Image> _levelImage;
    engine::Ref<engine::GameObject> _lockScreen;
    // Shown while this entry's level is the chosen one (optional).
    engine::Ref<engine::GameObject> _selectedMark;

    int32_t Level() const { return _level; }
    int32_t SceneID() const { return _sceneID; }
    const EpisodeLevel* LevelObj() const { return _levelObj; }

    // Binds the entry to a level: number, scene, name and picture.
    void SetLevel(const EpisodeLevel* level);
    // Hides the lock image.
    void ActivateLevel();
    // Marks the entry as the chosen level, or not.
    void SetSelected(bool selected);
    bool IsSelected() const { return _selected; }
    // Click: hands the level to the level list.
    void OnClick();

    void Start() override;

    STRIKE_REFLECT(SelectLevel, engine::Component) {
        r.Field("_textName", &SelectLevel::_textName);
        r.Field("_levelImage", &SelectLevel::_levelImage);
        r.Field("_lockScreen", &SelectLevel::_lockScreen);
        r.Field("_selectedMark", &SelectLevel::_selectedMark);
        r.Method("OnClick", &SelectLevel::OnClick);
    }

private:
    void ShowName();
    int32_t _level = 0;
    int32_t _sceneID = 0;
    std::string _name;
    const EpisodeLevel* _levelObj = nullptr;
    bool _selected = false;
};

} // namespace game
