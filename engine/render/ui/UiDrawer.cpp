/*
 * Replays the engine's UI commands through Dear ImGui, used purely as a batching and glyph layer.
 * Each screen frame is collected, gets its overlays, has its fonts required and built, and is then
 * written into ImGui's background draw list. World UI takes a second path that ends in triangle
 * batches for the 3D pass instead of a draw call. Both paths share one ImGui context and font
 * atlas, made on first need. Fonts must be in the atlas before any glyph is looked up, so each
 * path scans its text before it emits anything.
 */
#include "engine/render/ui/UiDrawer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ui/UiFontAtlas.h"
#include "engine/render/ui/UiTextureCache.h"
#include "engine/render/ui/UiTreeWalker.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Channels are clamped to 0..1 and rounded, so 0.5 becomes 128 and 1.7 becomes 255.
ImU32 Pack(const Color& c) {
    auto byte = [](float v) { return static_cast<ImU32>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Largest vertex count written at once: a multiple of 3 that 16-bit indices can address.
constexpr size_t kChunk = 65535 / 3 * 3;

// Writes whole triangles only: one or two leftover vertices are dropped. A mesh of 65538 vertices
// goes out as chunks of 65535 and 3, and a chunk never splits a triangle because its size is a
// multiple of 3.
void EmitMesh(ImDrawList& dl, const UiDrawList::Mesh& mesh, bool textured, ImVec2 white) {
    const auto& v = mesh.vertices;
    for (size_t start = 0; start + 3 <= v.size(); start += kChunk) {
        const size_t n = std::min(kChunk, v.size() - v.size() % 3 - start);
        dl.PrimReserve(static_cast<int>(n), static_cast<int>(n));
        // Read after PrimReserve, which may start a new vertex offset and set the index back to 0,
        // and before the vertex writes, which advance it.
        const ImDrawIdx base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
        for (size_t i = 0; i < n; ++i)
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        for (size_t i = 0; i < n; ++i) {
            const UiDrawList::Vertex& p = v[start + i];
            // Plain triangles sample the atlas's white pixel, so the vertex colour comes through
            // unchanged and no texture switch is needed.
            const ImVec2 uv = textured ? ImVec2(p.uv.x, p.uv.y) : white;
            dl.PrimWriteVtx(ImVec2(p.position.x, p.position.y), uv, Pack(p.color));
        }
    }
}

void EmitGlyphs(ImDrawList& dl, const ImFont& font, const UiDrawList::Text& text, ImVec2 offset,
                ImU32 color) {
    // The font may be rasterised at another height than the text asks for. At FontSize 20, text 24
    // pixels tall is scaled by 1.2, and a rounded ascent of 15 gives a lift of 18.
    const float scale = text.pixelHeight / font.FontSize;
    // Glyph boxes hang from the font's rounded ascent, so the baseline lands where the layout put it.
    const float lift = std::round(font.Ascent) * scale;
    for (const UiDrawList::Glyph& g : text.glyphs) {
        // Codes above 0xFFFF would be cut short in a 16-bit ImWchar and show an unrelated glyph,
        // so they become the replacement character.
        const ImWchar code = g.code <= 0xFFFF ? static_cast<ImWchar>(g.code) : static_cast<ImWchar>(0xFFFD);
        font.RenderChar(&dl, text.pixelHeight,
                        ImVec2(g.baseline.x + offset.x, g.baseline.y - lift + offset.y), color, code);
    }
}

// A world text's glyph boxes in its plane, moved by `offset` layout units (the outline copies).
void AddWorldGlyphs(WorldUiDraw::Batch& batch, const ImFont& font, const UiWorldDrawList::Text& text,
                    Vector2 offset, const Color& color) {
    // The font was picked by the text's raster height, but the boxes are scaled to its layout
    // height, so raster quality and size in the world are independent.
    const float scale = text.height / font.FontSize;
    const float lift = std::round(font.Ascent) * scale;
    for (const UiWorldDrawList::Glyph& g : text.glyphs) {
        const ImWchar code = g.code <= 0xFFFF ? static_cast<ImWchar>(g.code) : static_cast<ImWchar>(0xFFFD);
        const ImFontGlyph* glyph = font.FindGlyph(code);
        if (!glyph || !glyph->Visible)
            continue;
        // ImGui's glyph boxes run right and down from the line's top, `lift` above the baseline.
        auto at = [&](float x, float y) {
            // The glyph's y grows downwards while `up` points the other way, hence the minus sign.
            // A point at y equal to `lift` falls on the baseline.
            return g.baseline + text.right * (offset.x + x * scale) + text.up * (offset.y + lift - y * scale);
        };
        const WorldUiDraw::Vertex tl{at(glyph->X0, glyph->Y0), {glyph->U0, glyph->V0}, color};
        const WorldUiDraw::Vertex tr{at(glyph->X1, glyph->Y0), {glyph->U1, glyph->V0}, color};
        const WorldUiDraw::Vertex br{at(glyph->X1, glyph->Y1), {glyph->U1, glyph->V1}, color};
        const WorldUiDraw::Vertex bl{at(glyph->X0, glyph->Y1), {glyph->U0, glyph->V1}, color};
        // Two triangles per glyph, tl-tr-br and tl-br-bl, since a batch holds a plain triangle
        // list without indices.
        batch.vertices.insert(batch.vertices.end(), {tl, tr, br, tl, br, bl});
    }
}

void EmitText(ImDrawList& dl, const ImFont& font, const UiDrawList::Text& text) {
    if (text.outline > 0.f && text.outlineColor.a > 0.f) {
        // The outline as offset copies under the glyphs.
        const float o = text.outline, d = text.outline * 0.7071f;
        // Eight copies around the glyph. The diagonal ones use 1/√2 of the thickness on each axis,
        // so they lie as far out as the straight ones: a thickness of 2 gives 1.41 each way.
        const ImVec2 offsets[] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        const ImU32 outline = Pack(text.outlineColor);
        for (const ImVec2& off : offsets)
            EmitGlyphs(dl, font, text, off, outline);
    }
    // The fill goes last so that it covers the inner part of the outline copies.
    EmitGlyphs(dl, font, text, ImVec2(0, 0), Pack(text.color));
}

} // namespace

// What depends on the ImGui context or on GL, kept together so that it is made and freed as one.
struct UiDrawer::Gpu {
    ImGuiContext* context = nullptr;
    std::unique_ptr<UiFontAtlas> fonts;
    UiTextureCache textures;
    // Set once the OpenGL back end has started; Shutdown stops the back end only then.
    bool backend = false;

    ~Gpu() {
        // The font wrapper refers to the atlas owned by the context, so it has to go first.
        fonts.reset();
        if (context)
            ImGui::DestroyContext(context);
    }
};

UiDrawer::UiDrawer(Engine& engine) : engine_(engine) {}

// Without a Shutdown the GL objects go with their context; only the CPU side is freed here.
UiDrawer::~UiDrawer() = default;

// Safe to call repeatedly: a second call returns the existing drawer and leaves the hooks alone.
// The hooks hold a bare pointer to the drawer, which is why Shutdown clears them.
UiDrawer& UiDrawer::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<UiDrawer>())
        return *existing;
    UiDrawer* drawer = engine.AddSystem(std::make_unique<UiDrawer>(engine));
    RenderSystem& render = RenderSystem::Of(engine);
    render.SetUiDrawHook([drawer](int w, int h) { drawer->Draw(w, h); });
    render.SetWorldUiHook(
        [drawer](Camera& camera, std::vector<WorldUiDraw>& out) { drawer->BuildWorld(camera, out); });
    return *drawer;
}

// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
// overlay.
int UiDrawer::AddOverlay(Overlay overlay) {
    overlays_.emplace_back(nextOverlay_, std::move(overlay));
    return nextOverlay_++;
}

void UiDrawer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

// Creates the GPU side on first need and needs a current GL context. A failure is remembered, so
// the error is logged once and later frames return early. Until the back end has started, `gpu` is
// local and frees its context on the way out.
bool UiDrawer::EnsureGpu() {
    if (gpu_)
        return true;
    if (gpuFailed_)
        return false;
    auto gpu = std::make_unique<Gpu>();
    gpu->context = ImGui::CreateContext();
    // CreateContext makes the new context current only if there was none, so it is selected
    // explicitly.
    ImGui::SetCurrentContext(gpu->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing of ImGui's own is saved
    io.LogFilename = nullptr;
    gpu->fonts = std::make_unique<UiFontAtlas>(*io.Fonts);
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("UI drawing is off: the ImGui OpenGL 3 back end did not start");
        gpuFailed_ = true;
        return false;
    }
    gpu->backend = true;
    gpu_ = std::move(gpu);
    return true;
}

// Collection comes before the GPU check, so lastFrame() holds the commands even when the back end
// did not start. A frame with no commands creates no GPU state.
void UiDrawer::Draw(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    UiTreeWalker::Collect(frame_, width, height);
    // Iterates over a copy, so an overlay may add or remove overlays while it runs. Such a change
    // takes effect on the next frame.
    for (auto overlays = overlays_; auto& [id, overlay] : overlays)
        overlay(frame_, width, height);
    if (frame_.commands.empty() || !EnsureGpu())
        return;
    ImGui::SetCurrentContext(gpu_->context);

    bool fontsChanged = false;
    // Require stands left of the `||` so that it runs for each text; the other way round, the
    // first new font would hide the rest from the atlas.
    for (const auto& command : frame_.commands)
        if (const auto* text = std::get_if<UiDrawList::Text>(&command))
            fontsChanged =
                gpu_->fonts->Require(text->fontPath, text->bold, text->pixelHeight) || fontsChanged;
    // Has to happen before NewFrame, because ImGui locks the atlas while a frame is being built.
    if (fontsChanged)
        RebuildFonts();
    gpu_->textures.Sweep();

    ImGuiIO& io = ImGui::GetIO();
    // With no platform back end, nothing else supplies these values. One display unit equals one
    // framebuffer pixel, so the commands' coordinates pass through unscaled.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    io.DeltaTime = 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    for (const auto& command : frame_.commands) {
        if (const auto* mesh = std::get_if<UiDrawList::Mesh>(&command)) {
            // A mesh without a texture, or whose texture yields no GL name, is drawn in its plain
            // vertex colours.
            const unsigned tex = mesh->texture ? gpu_->textures.Get(mesh->texture) : 0u;
            if (tex)
                dl.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)));
            EmitMesh(dl, *mesh, tex != 0, white);
            if (tex)
                dl.PopTextureID();
        } else if (const auto* text = std::get_if<UiDrawList::Text>(&command)) {
            if (const ImFont* font = gpu_->fonts->Find(text->fontPath, text->bold, text->pixelHeight))
                EmitText(dl, *font, *text);
        } else if (const auto* clip = std::get_if<UiDrawList::PushClip>(&command)) {
            // The rectangle is already intersected with the enclosing clip, so ImGui is told not
            // to intersect it again.
            dl.PushClipRect(ImVec2(clip->rect.xMin(), clip->rect.yMin()),
                            ImVec2(clip->rect.xMax(), clip->rect.yMax()), false);
        } else {
            dl.PopClipRect();
        }
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The pixels are built first, then the old texture is replaced by one made from them. This also
// changes the atlas's TexID, so a copy read earlier is stale.
void UiDrawer::RebuildFonts() {
    gpu_->fonts->Build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

// `out` is emptied first, so an early return leaves no batches from an earlier call. Afterwards it
// has one entry per collected list, in the same order.
void UiDrawer::BuildWorld(Camera& camera, std::vector<WorldUiDraw>& out) {
    out.clear();
    UiTreeWalker::CollectWorld(world_, camera);
    if (world_.empty() || !EnsureGpu())
        return;
    ImGui::SetCurrentContext(gpu_->context);
    bool fontsChanged = false, anyText = false;
    for (const UiWorldDrawList& list : world_)
        for (const auto& command : list.commands)
            if (const auto* text = std::get_if<UiWorldDrawList::Text>(&command)) {
                anyText = true;
                fontsChanged =
                    gpu_->fonts->Require(text->fontPath, text->bold, text->rasterHeight) || fontsChanged;
            }
    // The atlas texture may not exist yet when only unreadable faces (drawn with the built-in
    // font) were asked for.
    if (fontsChanged || (anyText && !ImGui::GetIO().Fonts->TexID))
        RebuildFonts();
    // Read only after a possible rebuild, which replaces the texture.
    const auto atlas = static_cast<unsigned>(reinterpret_cast<intptr_t>(ImGui::GetIO().Fonts->TexID));

    for (const UiWorldDrawList& list : world_) {
        WorldUiDraw& draw = out.emplace_back();
        draw.pivot = list.pivot;
        draw.sortingOrder = list.sortingOrder;
        std::vector<Rect> clips;
        // A batch for the next triangles: the last one when it shares the texture and the clip.
        auto batch = [&](const std::shared_ptr<Texture2D>& texture,
                         unsigned glTexture) -> WorldUiDraw::Batch& {
            const bool clipped = !clips.empty();
            Rect clip;
            // With a target height of 600, a clip at y 100 and 50 high has yMax 150 and becomes y
            // 450.
            if (clipped) // turned to the bottom-left origin of GL scissors
                clip = {clips.back().x, list.targetHeight - clips.back().yMax(), clips.back().width,
                        clips.back().height};
            // Only the last batch is a candidate: joining an earlier one would move triangles
            // ahead of what was drawn in between. The returned reference holds until the next
            // batch is added.
            if (!draw.batches.empty()) {
                WorldUiDraw::Batch& last = draw.batches.back();
                if (last.texture == texture && last.glTexture == glTexture && last.clipped == clipped &&
                    (!clipped || last.clip == clip))
                    return last;
            }
            WorldUiDraw::Batch& b = draw.batches.emplace_back();
            b.texture = texture;
            b.glTexture = glTexture;
            b.clipped = clipped;
            b.clip = clip;
            return b;
        };
        for (const auto& command : list.commands) {
            if (const auto* mesh = std::get_if<UiWorldDrawList::Mesh>(&command)) {
                auto& b = batch(mesh->texture, 0);
                b.vertices.insert(b.vertices.end(), mesh->vertices.begin(), mesh->vertices.end());
            } else if (const auto* text = std::get_if<UiWorldDrawList::Text>(&command)) {
                const ImFont* font = gpu_->fonts->Find(text->fontPath, text->bold, text->rasterHeight);
                if (!font || !atlas)
                    continue;
                // Glyphs carry the atlas's GL name and no texture object, so they never merge with
                // mesh batches, which pass 0.
                auto& b = batch(nullptr, atlas);
                if (text->outline > 0.f && text->outlineColor.a > 0.f) {
                    const float o = text->outline, d = text->outline * 0.7071f;
                    const Vector2 offsets[] = {{o, 0}, {-o, 0}, {0, o},  {0, -o},
                                               {d, d}, {-d, d}, {d, -d}, {-d, -d}};
                    for (const Vector2& off : offsets)
                        AddWorldGlyphs(b, *font, *text, off, text->outlineColor);
                }
                AddWorldGlyphs(b, *font, *text, {0.f, 0.f}, text->color);
            } else if (const auto* clip = std::get_if<UiDrawList::PushClip>(&command)) {
                clips.push_back(clip->rect);
            } else if (!clips.empty()) {
                // A pop without a matching push is ignored.
                clips.pop_back();
            }
        }
    }
}

// The hooks are cleared even if nothing was ever drawn, as they point at this drawer. Textures and
// the back end are then released while the ImGui context exists, and the context goes last. A
// second call finds no GPU state and returns.
void UiDrawer::Shutdown() {
    if (RenderSystem* render = engine_.GetSystem<RenderSystem>()) {
        render->SetUiDrawHook(nullptr);
        render->SetWorldUiHook(nullptr);
    }
    if (!gpu_)
        return;
    ImGui::SetCurrentContext(gpu_->context);
    gpu_->textures.Release();
    if (gpu_->backend)
        ImGui_ImplOpenGL3_Shutdown();
    gpu_.reset();
}

} // namespace engine
