// The mode controls' panels that turn with the screen: they are plain views,
// so the controller's registry holds each through a small carrier.
#include "app/MainModeHost.h"
#include "app/PLView.h"
#include "app/RodozidiViewController.h"
#include "platform/View.h"

#include <algorithm>

namespace rodozidi {

namespace {

class CarriedPLView final : public PLView {
public:
    explicit CarriedPLView(std::shared_ptr<View> view) : m_view(std::move(view)) {}
    View& plView() override { return *m_view; }

private:
    std::shared_ptr<View> m_view;
};

} // namespace

bool MainModeHost::isPortrait() const { return m_c.portrait; }

void MainModeHost::registerPLView(const std::shared_ptr<View>& view, Point landscape, Point portrait)
{
    if (!view)
        return;
    auto carried = std::make_shared<CarriedPLView>(view);
    m_c.registerPLView(carried, float(landscape.x), float(landscape.y), float(portrait.x), float(portrait.y));
    if (m_c.portrait)
        carried->toPortrait();
}

void MainModeHost::unregisterPLView(View* view)
{
    if (!view)
        return;
    std::erase_if(m_c.plViews, [view](const std::shared_ptr<PLView>& w) { return &w->plView() == view; });
}

} // namespace rodozidi
