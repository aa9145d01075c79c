#pragma once
// What the renderer may spend on a frame, as the player's quality setting chooses: edge smoothing
// (the AntiAliasing pass of the cameras that carry one) and blob shadows (BlobShadow components and
// the renderers that cast one). Switched off here, they are off in every scene and for every entity
// cloned later, whatever the components' own flags say; switched on again, the components decide.
namespace rr {

class RenderQuality {
  public:
    static void setEdgeSmoothing(bool on);
    static bool edgeSmoothing();
    static void setBlobShadows(bool on);
    static bool blobShadows();
    // Both on.
    static void reset();
};

} // namespace rr
