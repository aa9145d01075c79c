#pragma once
// TextMesh: text standing in the world at its entity's pose (floating score, a sign by the road).
// The letters lie in the entity's x-y plane, x to the right and y up, and read the right way round
// from the entity's -z side, that is, to a camera looking along the entity's +z. They are drawn
// with the UI's glyph atlas, hidden by what stands in front of them.
#include <string>

#include "platform/render/live_list.h"
#include "platform/scene/describe.h"
#include "platform/ui/text_layout.h"

namespace rr {

class TextMesh : public ComponentOf<TextMesh> {
    RR_COMPONENT(TextMesh)
  public:
    enum class Anchor { center, left };

    std::string text;        // UTF-8; "\n" starts a new line
    float characterSize = 1; // world units of one em, before the entity's scale
    Vec3 color{1, 1, 1};
    float alpha = 1;
    Anchor anchor = Anchor::center; // the entity's origin: the text's middle, or its left end's middle
    bool bold = false;

    ~TextMesh() override;

    // The glyphs in the entity's plane, in ems (x right, y down from the anchor), laid out again
    // only when the text or its settings changed.
    const TextLayout& layout(FontLibrary& fonts) const;

    // The enabled TextMeshes of the scene, in the order they were enabled: the renderer, drawing a
    // scene, draws its own texts and no other scene's.
    static const std::vector<TextMesh*>& enabledMeshes(const Scene& scene) {
        return LiveList<TextMesh>::in(scene);
    }

    void onEnable() override;
    void onDisable() override;

  private:
    struct Cache {
        uint64_t fonts = 0;
        std::string text;
        Anchor anchor{};
        bool bold = false;
        TextLayout layout;
    };
    mutable Fresh<Cache> cache_;
    ListSlot slot_;
};

} // namespace rr
