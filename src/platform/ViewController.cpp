/*
 * Loads a controller's view on demand and keeps the view's raw back pointer matched to its
 * controller. Touches passed on here go to the view's superview, or stop when there is none; this
 * never loads a view.
 */
#include "platform/ViewController.h"

namespace rodozidi {

ViewController::~ViewController()
{
    // The view is shared and may outlive this controller; if another controller has since taken
    // it, that link stays.
    if (m_view && m_view->m_viewController == this)
        m_view->m_viewController = nullptr;
}

const std::shared_ptr<View>& ViewController::view()
{
    if (!m_view) {
        loadView();
        // An override of loadView may set nothing, yet viewDidLoad may call view() and must not
        // start a second load.
        if (!m_view)
            setView(std::make_shared<View>());
        viewDidLoad();
    }
    return m_view;
}

// A view set before first use gets no viewDidLoad; after null, the next view() loads again.
void ViewController::setView(const std::shared_ptr<View>& view)
{
    if (m_view && m_view->m_viewController == this)
        m_view->m_viewController = nullptr;
    m_view = view;
    if (m_view)
        m_view->m_viewController = this;
}

void ViewController::loadView() { setView(std::make_shared<View>()); }

Responder* ViewController::nextResponder() const { return m_view ? m_view->superview() : nullptr; }

void ViewController::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (m_view && m_view->superview())
        m_view->superview()->touchesBegan(touches, event);
}

void ViewController::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (m_view && m_view->superview())
        m_view->superview()->touchesMoved(touches, event);
}

void ViewController::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (m_view && m_view->superview())
        m_view->superview()->touchesEnded(touches, event);
}

void ViewController::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (m_view && m_view->superview())
        m_view->superview()->touchesCancelled(touches, event);
}

} // namespace rodozidi
