/*
 * Tells whether an X11 window manager is running by reading the property such a manager sets on
 * the root window, and answers yes for other video systems or builds without X11.
 */
#include "engine/platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef MATCH3_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine::platform {

bool HasWindowManager(SDL_Window* window) {
#ifdef MATCH3_HAVE_X11
    SDL_SysWMinfo info;
    // SDL checks this version to know the struct's layout, and the query fails without it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // An EWMH manager names its own window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // With only-if-exists set to True, None means that no client has created the atom.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    // An unset property reads successfully too, but with type None and count 0.
    return status == Success && type == XA_WINDOW && count == 1;
#else
    (void)window;
    return true;
#endif
}

}  // namespace engine::platform
