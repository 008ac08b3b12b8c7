// Milliseconds from starting a program to the first picture in its window that is not one flat
// colour (an unpainted window is). The window is the viewable one whose _NET_WM_PID is the
// program's. Ends the program then, and prints the figure.
//
//   first-picture TIMEOUT_MS COMMAND...     (on $DISPLAY)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Xlib's default handler ends the process on a protocol error. With this one in place the failed
// call just reports failure and the polling goes on.
static int ignoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;  // a window going away between two calls is no reason to stop
}

// The monotonic clock is not moved by changes to the system time. 2 s and 500,000,000 ns give 2000
// + 500 = 2500.
static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Searches depth first, because a window manager may put the program's window inside a frame of
// its own. A window with the right pid that is not viewable yet gives 0, and its children are not
// searched.
static Window findWindow(Display* d, Window w, Atom pidAtom, pid_t pid) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* prop = NULL;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &prop) ==
            Success &&
        prop) {
        // Xlib hands back 32-bit properties as an array of long, even where long has 64 bits,
        // hence the cast.
        int mine = n == 1 && *(unsigned long*)prop == (unsigned long)pid;
        XFree(prop);
        if (mine) {
            XWindowAttributes a;
            return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable ? w : 0;
        }
    }
    Window root, parent, *kids = NULL;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = findWindow(d, kids[i], pidAtom, pid);
    if (kids) XFree(kids);
    return found;
}

// Compares every second pixel in both directions with the top left one and stops at the first that
// differs. A window that can't be read counts as unpainted, so the caller tries again.
static int painted(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) return 0;
    XImage* img = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    int varied = 0;
    unsigned long first = XGetPixel(img, 0, 0);
    for (int y = 0; y < img->height && !varied; y += 2)
        for (int x = 0; x < img->width; x += 2)
            if (XGetPixel(img, x, y) != first) {
                varied = 1;
                break;
            }
    XDestroyImage(img);
    return varied;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first-picture TIMEOUT_MS COMMAND...\n");
        return 2;
    }
    double timeout = atof(argv[1]);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "first-picture: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    // Taken before the fork, so the figure includes starting the process.
    double start = nowMs();
    pid_t child = fork();
    if (child == 0) {
        // exec keeps the process id, so the id from fork is the one to look for on the window.
        execvp(argv[2], argv + 2);
        // Reached only if exec fails. _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }
    int rc = 1;
    while (nowMs() - start < timeout) {
        Window w = findWindow(d, DefaultRootWindow(d), pidAtom, child);
        if (w && painted(d, w)) {
            printf("%.0f\n", nowMs() - start);
            rc = 0;
            break;
        }
        // Doesn't block. When the child has ended it is also reaped here, so there is nothing left
        // to stop.
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "first-picture: %s ended before showing a picture\n", argv[2]);
            return 1;
        }
        usleep(2000);
    }
    if (rc) fprintf(stderr, "first-picture: no picture within %.0f ms\n", timeout);
    // Runs both after a picture and after the timeout; the wait then reaps the child.
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(d);
    return rc;
}
