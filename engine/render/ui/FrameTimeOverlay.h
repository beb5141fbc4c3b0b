#pragma once
#include "engine/math/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"

#include <string>
#include <vector>

namespace engine {

// The frame-time readout: frames per second, the mean frame time and the time the slowest 1% of
// frames take, over the last kWindow frames, drawn in the top left corner over everything else
// (created after the UI pass, so it comes later in the overlay order). The host gives it the length
// of every frame; the figures change twice a second so that they can be read.
class FrameTimeOverlay final : public RenderOverlay {
public:
    static constexpr int kWindow = 600;              // ten seconds at 60 frames a second
    static constexpr double kRefreshSeconds = 0.5;   // between two changes of the figures
    static constexpr Color32 kBacking{0, 0, 0, 170}; // the panel under the figures
    static constexpr Color32 kInk{255, 255, 255, 255};

    struct Figures {
        float fps = 0;
        float frameMs = 0;   // mean frame time
        float slowestMs = 0; // 1% of the frames took this long or longer
        int frames = 0;      // how many frames the figures cover
    };
    // The words around the figures, in the game's language ("143 FPS", "frame 6.98 ms").
    struct Labels {
        std::string fps = "FPS";
        std::string frame = "frame";
        std::string slowest = "1% slowest";
        std::string ms = "ms";
    };

    // Registers with the renderer; leaves it when destroyed.
    explicit FrameTimeOverlay(Renderer& renderer);
    ~FrameTimeOverlay() override;
    FrameTimeOverlay(const FrameTimeOverlay&) = delete;
    FrameTimeOverlay& operator=(const FrameTimeOverlay&) = delete;

    // One frame's length in seconds; lengths that are not positive and finite are left out.
    void AddFrame(double seconds);
    // The figures shown, as of their last change.
    const Figures& figures() const { return figures_; }
    // The figures of the frames so far, now.
    Figures Measure() const;

    bool visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void SetLabels(Labels labels);
    const Labels& labels() const { return labels_; }

    void BuildOverlay(UiDrawList& list, int width, int height) override;

private:
    void Refresh();
    void LayOut(int height);

    Renderer& renderer_;
    std::vector<float> times_;          // ring of the last frames' lengths, seconds
    mutable std::vector<float> sorted_; // scratch for the slowest frames
    size_t next_ = 0, count_ = 0;
    double sinceRefresh_ = 0;
    Figures figures_;
    Labels labels_;
    bool visible_ = false;
    bool dirty_ = true; // figures or labels changed since the last layout
    int laidOutHeight_ = 0;
    const Texture* atlas_ = nullptr;
    Rect backing_;
    std::vector<UiVertex> glyphs_; // four vertices a glyph
};

} // namespace engine
