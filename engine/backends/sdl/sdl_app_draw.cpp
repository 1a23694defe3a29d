// The desktop game's frames on screen: listing what a frame shows, drawing it once its
// pictures are there, and reading it back.
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/backends/sdl/sdl_app.hpp"
#include "engine/drawing/frame_signature.hpp"

namespace engine::sdl {

void SdlApp::listFrame() {
    m_engine->render(m_frame);
    m_focus.appendDraw(*m_engine, m_frame);
    m_overlay.clear();
    m_overlayRows.clear();
    m_dropdown.appendDraw(m_overlay, m_overlayRows);
}

bool SdlApp::showFrame(double began) {
    listFrame();
    FrameSignature signature;
    signature.add(m_frame);
    signature.add(m_overlay);
    signature.add(m_overlayRows);
    signature.add(static_cast<std::uint64_t>(m_box.outputWidth) << 32 |
                  static_cast<std::uint64_t>(m_box.outputHeight));
    const bool differs = m_needsRedraw || signature.value() != m_shownSignature;
    m_phases.listed = seconds();
    m_phases.prepared = m_phases.drawn = m_phases.presented = m_phases.listed;
    m_phases.shaped = m_painter->textsShaped();
    m_phases.decoded = m_painter->picturesDecoded();
    m_phases.composed = m_painter->layersComposed();
    m_phases.fromLayer = m_painter->framesFromLayer();
    if (differs || m_painter->hasWork()) {
        // A frame is drawn once every picture it shows is decoded; until then the screen keeps
        // the frame before (the game goes on), so no frame ever waits for a decoder.
        if (differs) {
            m_soon.clear();
            m_engine->forecastPictures(m_soon);
        }
        bool sceneChanged = m_engine->sceneName() != m_preparedScene;
        m_preparedScene = m_engine->sceneName();
        const DrawList* lists[] = {&m_frame, &m_overlay, &m_overlayRows};
        // Before the first frame there is nothing to keep smooth: this thread decodes too.
        bool ready = m_painter->prepare(lists, m_soon, m_box, sceneChanged, m_framesShown == 0);
        m_phases.prepared = m_phases.drawn = m_phases.presented = seconds();
        m_holding = differs && !ready;
        if (differs && ready) {
            drawFrame();
            m_shownSignature = signature.value();
            m_lastFrameSeconds = seconds() - began;
        } else if (differs) {
            ++m_framesHeld;
        }
    }
    return differs;
}

void SdlApp::drawFrame() {
    m_painter->drawFrame(m_frame, m_box);
    if (!m_overlay.items.empty()) {
        m_painter->draw(m_overlay, m_box);
        m_painter->draw(m_overlayRows, m_box, &m_dropdown.panel());
    }
    m_phases.drawn = seconds();
    SDL_RenderPresent(m_renderer.get());
    m_phases.presented = seconds();
    m_painter->endFrame();
    m_needsRedraw = false;
    if (++m_framesShown == 1) firstFrameShown();
}

void SdlApp::firstFrameShown() {
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                        m_options.launched)
                  .count();
    char line[160];
    std::snprintf(line, sizeof line, "first frame shown %.0f ms after start (%s renderer%s)", ms,
                  m_rendererName.c_str(), m_audio.silent() ? ", no sound" : "");
    m_log.info(line);
    if (m_options.quitAfter >= 0) m_quitAt = seconds() + m_options.quitAfter;
    // Texts shaped ahead that the first frame did not draw after all.
    m_fonts->forgetKept();
#if defined(__GLIBC__)
    // What the threads that made the game freed (the scene files' parse, above all) stays
    // in their own heaps unless handed back: some 3 MiB. Under a millisecond, once.
    malloc_trim(0);
#endif
}

SurfacePtr SdlApp::readFrame() {
    listFrame();
    m_painter->drawFrame(m_frame, m_box);
    if (!m_overlay.items.empty()) {
        m_painter->draw(m_overlay, m_box);
        m_painter->draw(m_overlayRows, m_box, &m_dropdown.panel());
    }
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, m_box.outputWidth, m_box.outputHeight, 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    if (s && SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                  s->pitch) != 0)
        s.reset();
    SDL_RenderPresent(m_renderer.get());
    m_painter->endFrame();
    return s;
}

bool SdlApp::screenshot(const std::filesystem::path& file, std::string& error) {
    if (!m_offscreen)
        m_offscreen = std::make_unique<OffscreenCanvas>(m_options.assetsDir, m_log,
                                                        m_platform.system().language);
    m_offscreen->drawEngine(*m_engine);
    return m_offscreen->savePng(file, error);
}

}  // namespace engine::sdl
