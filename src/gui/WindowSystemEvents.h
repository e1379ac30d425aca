#pragma once

#include <memory>
#include <optional>

class QWindow;

// The window system's input as Qt receives it, before Qt delivers it to its windows, and whether a
// modal window blocks a window. Qt offers both only through its private Gui API, whose types and
// layout may change with any Qt release; the build therefore accepts only the Qt release this file
// was written against (src/gui/CMakeLists.txt), and no other file of the program includes Qt's
// private headers. Window thread only.
namespace WindowSystemEvents
{

// The press or release of a key or mouse button, and which one.
struct Stroke {
    bool press;
    bool mouse;
    int which;
    bool sameAs(const Stroke& other) const { return mouse == other.mouse && which == other.which; }
};

// One input event of the window system: a key press or release, a mouse button, a move with a
// button down, or the wheel.
class Input
{
public:
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    bool isKey() const;
    // The window it was given in; none once that window has gone.
    QWindow* window() const;
    // What it presses or releases; none for a move or the wheel.
    std::optional<Stroke> stroke() const;
    // An event of its own with the same content, to keep after the original went on.
    std::unique_ptr<Input> copy() const;
    // The release that ends this press of a key or mouse button.
    std::unique_ptr<Input> release() const;

private:
    friend class Interception;
    struct Event;
    explicit Input(std::unique_ptr<Event> event);
    std::unique_ptr<Event> m_event;
};

// Whether a modal window keeps the user's input from `window` (Qt drops what is given there).
bool BlockedByModalWindow(QWindow* window);

// What sees the window system's events before Qt does.
class Interceptor
{
public:
    virtual ~Interceptor() = default;
    // Input on its way to Qt: true keeps it from Qt (the interceptor copies what it wants to keep).
    virtual bool intercepts(const Input& event) = 0;
    // The window system reports that `activated` became active (none: no window of the program);
    // the window Qt is to count as active instead.
    virtual QWindow* activating(QWindow* activated) = 0;
};

// The interceptor in front of Qt's delivery of the window system's events, from construction until
// destruction. One at a time.
class Interception
{
public:
    explicit Interception(Interceptor& interceptor);
    ~Interception();
    Interception(const Interception&) = delete;
    Interception& operator=(const Interception&) = delete;

    // Hands `event` to Qt as the window system would have, past the interceptor; a key goes to
    // `keyTarget` in place of the window it was given in.
    void deliver(Input& event, QWindow* keyTarget = nullptr);

private:
    class Handler;
    std::unique_ptr<Handler> m_handler;
};

} // namespace WindowSystemEvents
