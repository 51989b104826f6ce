/*
 * Keeps one spinner view alive at a time through a file-level pointer that the constructor sets
 * and the destructor clears. Showing allocates the view, centres it in a parent and starts it;
 * hiding stops and deletes it, and the destructor takes it off its parent. The engine reaches the
 * same pair through a hook table, with the main display's view as parent.
 */
#include "Classes/UI/ActivityIndicator.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "Classes/Korva/DisplayManager.h"
#include "PlatformDependent/iPhonePlayer/ActivityIndicatorEntryPoints.h"

namespace
{
ActivityIndicator* gIndicator = nullptr;

// The platform's indicator sizes: 37 points for the large white style (0), 20 for the others.
float IndicatorSide(int style)
{
    return style == 0 ? 37.0f : 20.0f;
}
}

ActivityIndicator::ActivityIndicator(int style)
    : ShellView(ShellRect{0.0f, 0.0f, IndicatorSide(style), IndicatorSide(style)}), m_Style(style)
{
    gIndicator = this;
}

ActivityIndicator::~ActivityIndicator()
{
    removeFromSuperview();
    // Only the registered indicator clears the pointer, so destroying an older one leaves a newer
    // one registered.
    if (gIndicator == this)
        gIndicator = nullptr;
}

ActivityIndicator* ActivityIndicator::Instance()
{
    return gIndicator;
}

void ActivityIndicator::addTo(ShellView& parent)
{
    parent.addSubview(*this);
    layoutSubviews();
}

void ActivityIndicator::layoutSubviews()
{
    const ShellView* parent = superview();
    if (parent == nullptr)
        return;
    const ShellRect parentBounds = parent->bounds();
    const ShellRect own = frame();
    const ShellRect centred{parentBounds.width * 0.5f - own.width * 0.5f, parentBounds.height * 0.5f - own.height * 0.5f,
                            own.width, own.height};
    // A side of 37 in a 320 by 480 parent gives x 141.5 and y 221.5; an already centred view is
    // not set again.
    if (centred.x != own.x || centred.y != own.y)
        setFrame(centred);
}

void ShowActivityIndicator(ShellView* parent, int style)
{
    if (gIndicator != nullptr || style < 0 || parent == nullptr)
        return;
    // Released by HideActivityIndicator.
    ActivityIndicator* indicator = new ActivityIndicator(style);
    indicator->setContentScaleFactor(ShellScreen::mainScreen().scale());
    indicator->addTo(*parent);
    indicator->startAnimating();
}

void HideActivityIndicator()
{
    if (gIndicator == nullptr)
        return;
    gIndicator->stopAnimating();
    delete gIndicator;
}

void ShowShellActivityIndicator(int style)
{
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    // A null parent makes ShowActivityIndicator return before it allocates.
    ShowActivityIndicator(main != nullptr ? main->view.get() : nullptr, style);
}

void HideShellActivityIndicator()
{
    HideActivityIndicator();
}

int ActivityIndicatorStyleFromInfo(const char* value)
{
    if (value == nullptr)
        return -1;
    int style = 0;
    const char* end = value + std::strlen(value);
    const auto [rest, error] = std::from_chars(value, end, style);
    // The whole string must be a number: "12px" parses as 12 but stops at the p, so it is refused,
    // as is a value too large for int.
    if (error != std::errc() || rest != end || rest == value)
    {
        printf("Korva_LoadingActivityIndicatorStyle is not an integer: %s\n", value);
        return -1;
    }
    return style;
}

void InstallActivityIndicatorHooks()
{
    // Static, so the address handed over stays valid after the return.
    static const ActivityIndicatorHooks hooks{&ShowShellActivityIndicator, &HideShellActivityIndicator};
    SetActivityIndicatorHooks(&hooks);
}
