// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWidget>

Announcer::Announcer(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("Announcer"));
}

Announcer* FindAnnouncer(const QWidget* window) {
    return window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

// A newer phrase cuts off an older one, so that speech never falls behind.
void Announcer::Speak(const QString& phrase) {
    spoken = phrase;
    QAccessibleAnnouncementEvent event(parent(), phrase);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
    emit Announced(phrase);
}

void InstallAnnouncerInterfaces() {}

#else

namespace {

// The notification: no place on the screen, no children, its name the last phrase.
class NotificationInterface : public QAccessibleObject {
  public:
    explicit NotificationInterface(Announcer* announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? static_cast<const Announcer*>(object())->Spoken()
                                         : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

// The window as Qt gives it, with the notification as its last child, so that
// a screen reader finds it in the tree.
class WindowInterface : public QAccessibleWidget {
  public:
    explicit WindowInterface(QWidget* window) : QAccessibleWidget(window) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + (Notification() != nullptr ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        if (index == QAccessibleWidget::childCount()) {
            return Notification();
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child != nullptr && child == Notification()) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    QAccessibleInterface* Notification() const {
        Announcer* announcer = FindAnnouncer(widget());
        return announcer != nullptr ? QAccessible::queryAccessibleInterface(announcer) : nullptr;
    }
};

QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("Announcer")) {
        return new NotificationInterface(static_cast<Announcer*>(object));
    }
    if (className == QLatin1String("TForm1") && object->isWidgetType()) {
        return new WindowInterface(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

// Screen readers speak a notification when it shows; the name change keeps
// their copy of the name fresh.
void Announcer::Speak(const QString& phrase) {
    spoken = phrase;
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit Announced(phrase);
}

void InstallAnnouncerInterfaces() {
    QAccessible::installFactory(MakeInterface);
}

#endif
