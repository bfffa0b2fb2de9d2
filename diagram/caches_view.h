// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A small view of the four caches as one step left them: a row a processor,
// each line as its state letter and block, the step's block framed; so that
// a past step shows its whole moment while the main window keeps the present.
#pragma once

#include "machine.h"

#include <QWidget>

#include <cstdint>

class CachesView : public QWidget {
    Q_OBJECT

  public:
    explicit CachesView(QWidget* parent);

    // The caches, and the block to frame (0 for none).
    void Show(const Machine& machine, std::uint8_t block);
    void Clear();

    // «Процессор1: M5, S3. Процессор2: пусто. …»
    QString Words() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Machine machine{};
    std::uint8_t block = 0;
    bool shown = false;
};
