// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a Qt program to end it as soon as its first window is on
// screen, so that the whole-process time of a run is its start-up time. The
// program gets no switch for this: the library hooks itself into the
// application object when that is built, and watches for the first expose of
// a window. Qt paints a window's first frame while handling that expose, so
// the program ends right after it, before any teardown.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstShowWatcher : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window is already marked exposed when its expose event is sent.
        if (!seen_ && event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed()) {
            seen_ = true;
            // Queued, so that the expose is handled and the first frame painted first.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fflush(nullptr);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    bool seen_ = false;
};

void WatchForFirstShow() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstShowWatcher(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstShow)
