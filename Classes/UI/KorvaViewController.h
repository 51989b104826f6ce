#pragma once
// The shell's view controllers: the base reports the platform's rotations to the main view and
// to observers, and the default (root) controller answers the platform's rotation questions
// from the engine's requested orientation and allowed rotations.
#include <optional>

#include "Platform/Shell/View.h"

class KorvaView;

// Posted with the controller as object.
inline constexpr char kKorvaViewWillRotate[] = "kKorvaViewWillRotate";
inline constexpr char kKorvaViewDidRotate[] = "kKorvaViewDidRotate";

class KorvaViewControllerBase : public ShellViewController
{
public:
    void assignKorvaView(KorvaView* view) { _korvaView = view; }
    // The main view turns to the orientation's engine orientation, then kKorvaViewWillRotate.
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    // kKorvaViewDidRotate, the controller's view laid out, then the main view's didRotate.
    void didRotateFromInterfaceOrientation(int fromOrientation) override;

protected:
    KorvaView* _korvaView = nullptr;
};

class KorvaDefaultViewController : public KorvaViewControllerBase
{
public:
    // With automatic rotation: the orientation's allowed-rotation bit is set; otherwise the
    // orientation is the requested one.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    // With automatic rotation the mask of the allowed rotations, otherwise the requested one's.
    unsigned supportedInterfaceOrientations() override;
    // Exactly when automatic rotation is requested.
    bool shouldAutorotate() override;
    // The shell has no information property list: both keys are missing.
    bool prefersStatusBarHidden() const { return StatusBarHiddenFromInfo(std::nullopt); }
    int preferredStatusBarStyle() const { return StatusBarStyleFromInfo(nullptr); }

    // "UIStatusBarHidden": the value, true when the key is missing.
    static bool StatusBarHiddenFromInfo(std::optional<bool> value);
    // "UIStatusBarStyle": 1 (light content) for "UIStatusBarStyleBlackOpaque" or
    // "UIStatusBarStyleBlackTranslucent", else 0; null when the key is missing.
    static int StatusBarStyleFromInfo(const char* value);
};
