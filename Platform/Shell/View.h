#pragma once
// Screens, views, windows and view controllers: the little of a view system the shell needs.
// Sizes are in points; a screen's scale turns them into pixels.
#include <vector>

struct ShellSize
{
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const ShellSize&) const = default;
};

struct ShellRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    ShellSize size() const { return ShellSize{width, height}; }
};

// A display the application can show windows on.
class ShellScreen
{
public:
    ShellScreen(float widthPoints, float heightPoints, float scale)
        : m_Bounds{0.0f, 0.0f, widthPoints, heightPoints}, m_Scale(scale)
    {
    }
    ShellRect bounds() const { return m_Bounds; }
    float scale() const { return m_Scale; }

    // The application's screens, the main one first.
    static ShellScreen& mainScreen();
    static std::vector<ShellScreen*> screens();

private:
    ShellRect m_Bounds;
    float m_Scale;
};

class ShellGLLayer;
class ShellWindow;

enum ShellAutoresizing : unsigned
{
    kShellAutoresizingFlexibleWidth = 2,
    kShellAutoresizingFlexibleHeight = 16,
};

class ShellView
{
public:
    explicit ShellView(const ShellRect& frame);
    virtual ~ShellView();
    ShellView(const ShellView&) = delete;
    ShellView& operator=(const ShellView&) = delete;

    ShellRect frame() const { return m_Frame; }
    ShellRect bounds() const { return ShellRect{0.0f, 0.0f, m_Frame.width, m_Frame.height}; }
    // A new size lays the view out again.
    void setFrame(const ShellRect& frame);
    float contentScaleFactor() const { return m_ContentScale; }
    void setContentScaleFactor(float scale) { m_ContentScale = scale; }
    unsigned autoresizingMask() const { return m_AutoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_AutoresizingMask = mask; }
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;

    // Called when the size changed.
    virtual void layoutSubviews() {}
    // The GL layer of a view that draws with OpenGL ES; null for other views.
    virtual ShellGLLayer* glLayer() { return nullptr; }
    // A view that covers its window and takes every touch there while it is in it, so none
    // reaches the views below (the engine's). Told when a touch ends or is cancelled.
    virtual bool catchesTouches() const { return false; }
    virtual void touchesEnded() {}

    // Radians the view is turned by about its centre (a rotated root view).
    float rotation() const { return m_Rotation; }
    void setRotation(float radians) { m_Rotation = radians; }

    void addSubview(ShellView& view);
    void removeFromSuperview();
    void bringSubviewToFront(ShellView& view);
    const std::vector<ShellView*>& subviews() const { return m_Subviews; }
    ShellView* superview() const { return m_Superview; }
    // The window the view is in, or null.
    ShellWindow* window();

private:
    ShellRect m_Frame;
    float m_ContentScale = 1.0f;
    unsigned m_AutoresizingMask = 0;
    float m_Rotation = 0.0f;
    ShellView* m_Superview = nullptr;
    std::vector<ShellView*> m_Subviews; // not owned
};

// Interface orientations are the platform's 1 .. 4; a mask has bit (1 << orientation) set for
// each one supported.
class ShellViewController
{
public:
    virtual ~ShellViewController() = default;
    ShellView* view() const { return m_View; }
    void setView(ShellView* view) { m_View = view; }
    bool wantsFullScreenLayout = false;

    // The platform's questions before it rotates the controller to the device's orientation.
    virtual bool shouldAutorotate() { return false; }
    virtual unsigned supportedInterfaceOrientations() { return 2; }
    // Around a rotation the platform performs; the view has its new bounds in between.
    virtual void willRotateToInterfaceOrientation(int orientation, double duration) {}
    virtual void didRotateFromInterfaceOrientation(int fromOrientation) {}

    // The orientation the platform last laid the controller out for.
    int interfaceOrientation() const { return m_InterfaceOrientation; }
    void setInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }

private:
    ShellView* m_View = nullptr; // not owned
    int m_InterfaceOrientation = 1;
};

// The first subview of view whose layer draws with OpenGL ES, or null.
ShellView* FindGLSubview(ShellView* view);

class ShellWindow : public ShellView
{
public:
    explicit ShellWindow(const ShellRect& frame) : ShellView(frame) {}
    ShellScreen* screen() const { return m_Screen; }
    void setScreen(ShellScreen* screen) { m_Screen = screen; }
    ShellViewController* rootViewController() const { return m_RootViewController; }
    void setRootViewController(ShellViewController* controller) { m_RootViewController = controller; }
    // The key window receives the input; one at a time.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    ~ShellWindow() override;

    static ShellWindow* keyWindow();
    // The topmost subview that catches touches, or null.
    ShellView* touchCatcher() const;

private:
    ShellScreen* m_Screen = nullptr;
    ShellViewController* m_RootViewController = nullptr; // not owned
};
