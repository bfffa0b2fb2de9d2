// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "page_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <emscripten/val.h>

#include <algorithm>

void KeepWindowInPage(QWidget& window) {
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The page makes the program's screen the window's size: the window,
    // whose outer size is the layout's, fills it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.move(screen->availableGeometry().topLeft());
    }
    QToolTip::setFont(window.font());
}

namespace {

// Watches both windows and fits them and the page once the events of a turn
// of the event loop are done: a move it makes itself comes back as an event,
// and the second fit changes nothing.
class PageFit : public QObject {
  public:
    PageFit(QWidget& main, QWidget* beside)
        : QObject(&main), main(main), beside(beside), paired(beside != nullptr) {
        main.installEventFilter(this);
        if (beside != nullptr) {
            beside->installEventFilter(this);
        }
        // The screen's place is the element's on the page, which moves when
        // the page's layout does (a scroll bar comes, the element is resized
        // and centred again): the windows move with it, or they would stand
        // off its corner, cut at its far edges.
        if (QScreen* screen = main.screen()) {
            connect(screen, &QScreen::geometryChanged, this, &PageFit::Schedule);
        }
        Schedule();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            Schedule();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    enum class Side { Undecided, Right, Below };

    void Schedule() {
        if (!pending) {
            pending = true;
            QTimer::singleShot(0, this, [this] {
                pending = false;
                Fit();
            });
        }
    }

    // The side is chosen once, while the page's screen is still all the room
    // the page has: afterwards the screen is the two windows.
    static Side Choose(const QRect& available, const QRect& mainFrame, const QSize& size) {
        if (available.right() - mainFrame.right() < size.width() &&
            available.bottom() - mainFrame.bottom() >= size.height()) {
            return Side::Below;
        }
        return Side::Right;
    }

    void Fit() {
        const QScreen* screen = main.screen();
        if (screen == nullptr) {
            return;
        }
        const QRect available = screen->availableGeometry();
        if (main.pos() != available.topLeft()) {
            main.move(available.topLeft());
        }
        QRect mainFrame(available.topLeft(), main.frameGeometry().size());
        QRect shown = mainFrame;
        if (beside != nullptr && beside->isVisible()) {
            QRect frame = beside->frameGeometry();
            if (side == Side::Undecided) {
                side = Choose(available, mainFrame, frame.size());
            }
            if (side == Side::Right) {
                frame.moveTopLeft({mainFrame.right() + 1, mainFrame.top()});
                // The two stand as tall as the taller, or the screen would
                // show its empty dark grey under the shorter: the main
                // window's controls keep their places, over more of its grey.
                const int height = std::max(frame.height(), mainFrame.height());
                frame.setHeight(height);
                if (mainFrame.height() < height) {
                    main.resize(main.width(), height);
                    mainFrame.setHeight(height);
                    shown = mainFrame;
                }
            } else {
                frame.moveTopLeft({mainFrame.left(), mainFrame.bottom() + 1});
                frame.setWidth(std::max(frame.width(), mainFrame.width()));
            }
            // Frameless, its frame is its geometry.
            if (beside->geometry() != frame) {
                beside->setGeometry(frame);
            }
            shown |= frame;
        }
        // The page sizes its screen to what the windows cover, from its
        // corner; the main window alone is the size it gave.
        if (!paired) {
            return;
        }
        const emscripten::val tell = emscripten::val::module_property("mesiFitScreen");
        if (tell.isUndefined() || tell.isNull()) {
            return;
        }
        const QSize extent(shown.right() + 1 - available.left(),
                           shown.bottom() + 1 - available.top());
        if (extent != told) {
            told = extent;
            tell(extent.width(), extent.height());
        }
    }

    QWidget& main;
    QPointer<QWidget> beside;
    const bool paired;
    Side side = Side::Undecided;
    QSize told;
    bool pending = false;
};

} // namespace

void FitPageToWindows(QWidget& main, QWidget* beside) {
    new PageFit(main, beside);
}
