// Owns one view, made on first use: loadView, then viewDidLoad; the window
// sends the appear/disappear hooks, layout sends the layout hooks.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/View.h"

#include <memory>

namespace rodozidi {

class ViewController : public std::enable_shared_from_this<ViewController>, public Responder {
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Loads the view on first use.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(const std::shared_ptr<View>& view);

    // Makes a plain view; override to make another kind.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // The window is about to take a new size.
    virtual void viewWillTransitionToSize(Size /*size*/) {}

    // Touches the view did not handle; they go on to the view's superview.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // After the controller comes its view's superview.
    Responder* nextResponder() const override;

private:
    std::shared_ptr<View> m_view;
};

} // namespace rodozidi
