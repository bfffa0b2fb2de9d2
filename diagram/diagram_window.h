// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window «Диаграмма состояний»: beside the main window, the protocol's
// state diagram with the step on show lit, what the step did and why, a small
// view of the four caches as it left them, and the timeline of every step the
// main window has taken. At the last step it follows new steps as the main
// window draws them; at a past one it shows that moment, marked as past, and
// the main window, whose present it is, stays as it is.
#pragma once

#include "diagram_picture.h"
#include "step_texts.h"
#include "timeline.h"

#include <QWidget>

#include <cstddef>
#include <span>
#include <vector>

class CachesView;
class DiagramView;
class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class StatusLine;
class TForm1;
class TimelineStrip;

class DiagramWindow : public QWidget {
    Q_OBJECT

  public:
    // Follows the main window's steps from now on, its caches as they stand
    // the start of the timeline.
    explicit DiagramWindow(TForm1& form);
    ~DiagramWindow() override;

    const Timeline& Steps() const { return timeline; }
    // The step on show: 1..Count, or 0 before any.
    std::size_t Current() const { return current; }
    bool AtPresent() const { return current == timeline.Count(); }
    const PastStep& Shown() const { return shown; }

    // The diagram and its text alternative as a screen reader has it.
    QString TextAlternative() const;

    // Writes the diagram as it stands as PNG at twice its size, or as SVG
    // (where the build has Qt SVG) by the name's ending; false, saying why
    // in the window, when the file was not written.
    bool SavePicture(const QString& path);
    // The name the file dialog gave: the ending of its `filter` added where
    // the name has none, and replacing a file asked first.
    bool SavePictureAs(const QString& typed, const QString& filter);

  public slots:
    void GoTo(std::size_t number);
    void BackClick();
    void ForwardClick();
    void SaveClick();
    // An exercise asks the lesson's step `number` of `count` (from 1): the
    // next step taken is numbered so, as the exercise numbers it; 0 for none.
    void NumberAsLesson(std::size_t number, std::size_t count);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // diagram_controls.cpp
    void BuildControls();
    void ArrangeControls();
    // diagram_protocol.cpp
    void ShowProtocol();
    void ProtocolChanged();
    // diagram_accessibility.cpp
    void SetAccessibleNames();
    void DescribeShown();
    void AnnounceShown();
    // diagram_keyboard.cpp
    QList<QWidget*> TabStops() const;
    void TakeTimelineKeys();
    bool TimelineKey(const QKeyEvent& event);
    // diagram_window.cpp
    void StepTaken(const LessonStep& step, const StepResult& result);
    void CachesRedrawn();
    void FollowSoon();
    void Follow();
    void ShowStep(std::size_t number);
    void ShowTexts();
    DiagramPicture Picture() const;
    // The step's number as shown: the lesson's where an exercise asked it.
    StepNumber NumberOf(std::size_t step) const;
    void UpdateControls();
    // diagram_placement.cpp
    void Place();
    // The step alone on show, unless the choice of arrows is the user's; in
    // a small room, with fewer controls under it (ArrangeControls).
    // Every control; the strip's row holding the choice and «Сохранить
    // рисунок…» too; two rows; two rows of buttons that say only their arrows.
    enum class Compactness : std::uint8_t { None, OneRow, TwoRows, Narrow };
    void ShowStepAlone(Compactness wanted = Compactness::None);
    struct Choice {
        QRect Room;
        QPoint Wanted; // where its frame's top-left would stand, before it is fitted
    };
    void PlaceStepAlone(std::span<const Choice> choices, const QRect& rightOfCaches,
                        const QSize& frame);
    Compactness CompactnessFor(const QRect& room, const QSize& frame);

    // The controls, found by their object names from outside, as a screen
    // reader finds them.
    QLabel* StepLabel;
    DiagramView* View;
    QLabel* ReasonLabel;
    QLabel* HistoryLabel;
    QLabel* CachesLabel;
    CachesView* Caches;
    QPushButton* BackButton;
    TimelineStrip* Strip;
    QPushButton* ForwardButton;
    QSlider* Slider;
    QComboBox* ViewChoice;
    QPushButton* SaveButton;
    StatusLine* SaveStatusLabel;
    // «‹ Назад», the strip, «Вперёд ›».
    QBoxLayout* stripRow;
    // The slider, the choice of arrows, «Сохранить рисунок…».
    QBoxLayout* choiceRow;

    TForm1& form;
    Timeline timeline;
    PastStep shown{};
    PastStep latest{}; // the last step, lit from the result the main window gave
    std::size_t current = 0;
    bool following = true;     // at the last step: new steps are shown as they come
    bool pending = false;      // a new step waits for the main window to draw it
    bool followQueued = false; // the last step is to be shown once the caller is back
    bool placed = false;       // once its own frame is known
    bool viewChosen = false;   // the choice of arrows made by the user, which placing keeps
    Compactness compact = Compactness::None; // what the room the window was placed in asks
    // The protocol of the steps let go when the main window changed protocol;
    // 0 while the timeline holds every step since the window opened.
    std::uint8_t formerProtocol = 0;
    // The steps an exercise asked, in the timeline's order.
    struct Asked {
        std::size_t Place; // in the timeline
        StepNumber Number; // in the lesson
    };
    std::vector<Asked> lessonNumbers;
    StepNumber asked{0, 0, false}; // what the next step taken is in the lesson
};

// Why the timeline holds no step once the protocol has changed from `former`:
// «Протокол сменился на MOESI: лента шагов начинается заново, …».
QString RestartWords(std::uint8_t former, std::uint8_t now);
