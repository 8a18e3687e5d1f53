// The drawable layer of a Metal view: hands out drawables of its drawable size
// and records what was presented. The view layer shows a presented texture
// with row 0 at the bottom (see MetalTypes.h).
#pragma once

#include "gpu/metal/MetalTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace rodozidi::mtl {

class Device;
class MetalLayer;
class Texture;

class Drawable {
public:
    Drawable(std::shared_ptr<Texture> texture, MetalLayer* layer) : m_texture(std::move(texture)), m_layer(layer) {}
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void present();

private:
    std::shared_ptr<Texture> m_texture;
    MetalLayer* m_layer { nullptr };
};

class MetalLayer {
public:
    std::shared_ptr<Device> device;
    PixelFormat pixelFormat { PixelFormat::BGRA8Unorm };

    Size drawableSize() const { return m_drawableSize; }
    void setDrawableSize(Size size);

    // Null while the drawable size is empty or no device is set.
    std::shared_ptr<Drawable> nextDrawable();

    // The last presented texture again, to draw only what changed on it;
    // null when there is none of the drawable size.
    std::shared_ptr<Drawable> lastDrawable();

    // Called with every presented texture, on the thread that presents.
    std::function<void(const std::shared_ptr<Texture>&)> presentHandler;
    const std::shared_ptr<Texture>& lastPresentedTexture() const { return m_lastPresented; }
    int presentCount() const { return m_presentCount; }

private:
    friend class Drawable;
    void presented(const std::shared_ptr<Texture>& texture);

    Size m_drawableSize;
    std::vector<std::shared_ptr<Texture>> m_pool; // three drawables, reused in turn
    size_t m_nextInPool { 0 };
    std::shared_ptr<Texture> m_lastPresented;
    int m_presentCount { 0 };
};

} // namespace rodozidi::mtl
