#pragma once
// The spinning activity indicator: over the splash screen while the engine starts, and on
// scripts' request over the engine's view. One at a time.
#include "Platform/Shell/View.h"

class ActivityIndicator : public ShellView
{
public:
    explicit ActivityIndicator(int style);
    ~ActivityIndicator() override;

    int style() const { return m_Style; }
    bool isAnimating() const { return m_Animating; }
    void startAnimating() { m_Animating = true; }
    void stopAnimating() { m_Animating = false; }
    // Centred in its parent.
    void layoutSubviews() override;
    void addTo(ShellView& parent);

    static ActivityIndicator* Instance();

private:
    int m_Style;
    bool m_Animating = false;
};

// Nothing when one is shown already or the style is negative.
void ShowActivityIndicator(ShellView* parent, int style);
void HideActivityIndicator();
// On the main display's view, with the player settings' style the engine passes.
void ShowShellActivityIndicator(int style);
void HideShellActivityIndicator();
// "Korva_LoadingActivityIndicatorStyle": its integer value; -1 (none) when the key is missing
// or is not an integer.
int ActivityIndicatorStyleFromInfo(const char* value);
// Lets the engine show and hide it for scripts.
void InstallActivityIndicatorHooks();
