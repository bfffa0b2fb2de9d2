// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How a phrase reaches a screen reader. Qt 6.8 and later send it as an
// announcement event of the window; older Qt has no such event, so the window
// holds an accessible object of role Notification that takes the phrase as its
// name and shows itself anew, which screen readers read out.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class QWidget;

class Announcer : public QObject {
    Q_OBJECT

  public:
    explicit Announcer(QWidget* window);

    // The one phrase being gathered, and the queued transfers already in a spoken one.
    QString Pending;
    std::uint8_t TransfersAhead = 0;

    // The last phrase spoken: the notification's name.
    const QString& Spoken() const { return spoken; }
    void Speak(const QString& phrase);

  signals:
    // Each phrase as it goes out to the screen reader.
    void Announced(const QString& phrase);

  private:
    QString spoken;
};

// The window's announcer, or none while the window is being built.
Announcer* FindAnnouncer(const QWidget* window);

// Before the window is built: where Qt has no announcement event, the window's
// interface and the notification's.
void InstallAnnouncerInterfaces();
