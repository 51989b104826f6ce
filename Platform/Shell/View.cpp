/*
 * Keeps a tree of views linked by plain pointers, and the one window that is key. No view owns
 * another: each link is stored on both sides, and adding, removing and destroying views update
 * both together. The order of a subview list is the stacking order, back to front, which
 * touchCatcher relies on.
 */
#include "Platform/Shell/View.h"

#include <algorithm>

namespace
{
ShellWindow* gKeyWindow = nullptr;
}

ShellView::ShellView(const ShellRect& frame) : m_Frame(frame)
{
}

ShellView::~ShellView()
{
    removeFromSuperview();
    for (ShellView* subview : m_Subviews)
        subview->m_Superview = nullptr;
}

void ShellView::setFrame(const ShellRect& frame)
{
    const bool resized = frame.size() != m_Frame.size();
    m_Frame = frame;
    // Runs after m_Frame is stored, so an override reads the new size. A move alone does not get
    // here.
    if (resized)
        layoutSubviews();
}

void ShellView::addSubview(ShellView& view)
{
    // Leaving the old parent first keeps a view in one list only, once. Adding it again to the
    // same parent brings it to the front.
    view.removeFromSuperview();
    view.m_Superview = this;
    m_Subviews.push_back(&view);
}

void ShellView::removeFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::erase(m_Superview->m_Subviews, this);
    m_Superview = nullptr;
}

void ShellView::bringSubviewToFront(ShellView& view)
{
    const auto found = std::find(m_Subviews.begin(), m_Subviews.end(), &view);
    // Moves the view to the end and keeps the order of the others: bringing a forward in a, b, c
    // gives b, c, a.
    if (found != m_Subviews.end())
        std::rotate(found, found + 1, m_Subviews.end());
}

ShellWindow* ShellView::window()
{
    ShellView* top = this;
    while (top->m_Superview)
        top = top->m_Superview;
    // Null when the topmost view is not a window, as in a detached tree; a window without a
    // superview finds itself.
    return dynamic_cast<ShellWindow*>(top);
}

void ShellWindow::makeKeyAndVisible()
{
    gKeyWindow = this;
}

bool ShellWindow::isKeyWindow() const
{
    return gKeyWindow == this;
}

ShellWindow::~ShellWindow()
{
    if (gKeyWindow == this)
        gKeyWindow = nullptr;
}

ShellWindow* ShellWindow::keyWindow()
{
    return gKeyWindow;
}

ShellView* ShellWindow::touchCatcher() const
{
    // Goes from front to back through the direct subviews only; deeper views are not asked.
    for (auto view = subviews().rbegin(); view != subviews().rend(); ++view)
        if ((*view)->catchesTouches())
            return *view;
    return nullptr;
}

ShellView* FindGLSubview(ShellView* view)
{
    if (view == nullptr)
        return nullptr;
    for (ShellView* subview : view->subviews())
        if (subview->glLayer() != nullptr)
            return subview;
    return nullptr;
}
