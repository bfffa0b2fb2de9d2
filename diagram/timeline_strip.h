// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The timeline's strip: a cell a step, as many as fit around the step on
// show, each with its number, its processor's colour and what it did; a
// click or a tap on a cell goes to that step. Only the cells in sight are
// drawn, so a session of any length costs the same.
#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>

class Timeline;

class TimelineStrip : public QWidget {
    Q_OBJECT

  public:
    TimelineStrip(const Timeline& timeline, QWidget* parent);

    // The step on show (0 for none); the strip scrolls to keep it in sight.
    void SetCurrent(std::size_t number);
    std::size_t First() const; // the first step in sight
    // Words the strip shows while it holds no step: why it is empty.
    void SetNote(const QString& words);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void Chosen(std::size_t number);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int CellWidth() const;
    std::size_t InSight() const;

    const Timeline& timeline;
    std::size_t current = 0;
    QString note;
};

// «P2 чт 5»: a step in the few letters of a cell.
QString CellWords(std::uint8_t processor, std::uint8_t operation, std::uint8_t block);
