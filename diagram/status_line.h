// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A line of status, one text row high whether it says anything or not, so
// that a message's coming moves no control: a text wider than the line is
// shown cut in its middle, whole in its tooltip and to a screen reader.
#pragma once

#include <QLabel>

class StatusLine : public QLabel {
    Q_OBJECT

  public:
    explicit StatusLine(QWidget* parent);

    void SetMessage(const QString& message);
    QString Message() const { return message; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Elide();

    QString message;
};
