#pragma once

// The node components of the quiz campaign: the question screen's layer, answer panels, question picture,
// stage title and question panel, the result dialogs' texts, and the challenges screen's entry with its
// alert. Each holds what it is built from for its whole life; those that follow the question controller
// join its handler list when made and leave it when destroyed. Child nodes are found depth first below
// the owner; a missing one disables only the step that uses it. Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "framework/Kiln/Component.h"
#include "game/DailyChallenge2/Context.h"
#include "game/Remote/RemoteCalendar.h"

namespace kiln
{
class Node;
namespace ui
{
class Widget;
}
} // namespace kiln

namespace Velmora::DailyChallenge2
{

class QuestionFactory;
class TextContext;

// Joins the controller's handler list for as long as the component lives.
class QuestionListener : public IQuestionHandler
{
protected:
    explicit QuestionListener(std::shared_ptr<QuestionController> controller);
    ~QuestionListener() override;
    QuestionListener(const QuestionListener&) = delete;
    QuestionListener& operator=(const QuestionListener&) = delete;

    std::shared_ptr<QuestionController> controller_;
};

// The stage layout's root: wires the answer panels to the controller and shows the question text.
class DailyChallengeGameLayer : public QethGames::Kiln::Component<DailyChallengeGameLayer>,
                                public QethGames::Kiln::ILoadable,
                                public QuestionListener
{
public:
    [[nodiscard]] static DailyChallengeGameLayer* Create(std::shared_ptr<Context> context,
                                                         std::shared_ptr<QuestionController> controller,
                                                         std::shared_ptr<TextContext> text);
    void OnLoad() override;
    void OnQuestionChanged() override;
    void OnStageStarted() override { InitAnswerController(); }
    // Every "AnswerPanel" below the owner, in depth-first order, shows the answer of its position.
    void InitAnswerController();

private:
    DailyChallengeGameLayer(std::shared_ptr<Context> context, std::shared_ptr<QuestionController> controller,
                            std::shared_ptr<TextContext> text);

    std::shared_ptr<Context> context_;
    std::shared_ptr<TextContext> text_;
};

// One answer: its picture, text and price, and the button that chooses it.
class AnswerPanelComponent : public QethGames::Kiln::Component<AnswerPanelComponent>,
                             public QethGames::Kiln::ILoadable,
                             public QuestionListener
{
public:
    [[nodiscard]] static AnswerPanelComponent* Create(std::shared_ptr<QuestionController> controller,
                                                      std::shared_ptr<TextContext> text);
    void OnLoad() override;
    void OnQuestionChanged() override { ShowAnswer(answer_.value_or(0)); }
    void OnStageStarted() override { ShowAnswer(answer_.value_or(0)); }
    // Shows answer `answer` of the current question and enables the button; nothing for an index the
    // question has no answer for.
    void ShowAnswer(int answer);
    void SetAnswerCallback(std::function<void(int)> callback) { callback_ = std::move(callback); }
    const std::optional<int>& GetAnswerIndex() const { return answer_; }

private:
    AnswerPanelComponent(std::shared_ptr<QuestionController> controller, std::shared_ptr<TextContext> text);
    void SetButtonEnabled(bool enabled);

    std::shared_ptr<TextContext> text_;
    std::function<void(int)> callback_;
    std::optional<int> answer_;
    kiln::Node* button_ = nullptr;
    kiln::Node* label_ = nullptr;
    kiln::Node* coins_ = nullptr;
    kiln::Node* icon_ = nullptr;
};

// The question's picture on "IconQuestion".
class AnswerControllerComponent : public QethGames::Kiln::Component<AnswerControllerComponent>,
                                  public QethGames::Kiln::ILoadable,
                                  public QuestionListener
{
public:
    [[nodiscard]] static AnswerControllerComponent* Create(std::shared_ptr<QuestionController> controller,
                                                           std::shared_ptr<TextContext> text);
    void OnLoad() override {}
    void OnQuestionChanged() override;
    void OnStageStarted() override { OnQuestionChanged(); }

private:
    AnswerControllerComponent(std::shared_ptr<QuestionController> controller,
                              std::shared_ptr<TextContext> text);

    std::shared_ptr<TextContext> text_;
};

// The stage title on "MissionLabel" and the stage reward on "WinCoinsText".
class TaskPanelComponent : public QethGames::Kiln::Component<TaskPanelComponent>,
                           public QethGames::Kiln::ILoadable,
                           public QuestionListener
{
public:
    [[nodiscard]] static TaskPanelComponent* Create(std::shared_ptr<QuestionController> controller);
    void OnLoad() override;
    void OnQuestionChanged() override;
    void OnStageStarted() override { OnQuestionChanged(); }

private:
    explicit TaskPanelComponent(std::shared_ptr<QuestionController> controller);

    kiln::Node* mission_ = nullptr;
};

// Starts the stage when the layout has loaded and opens the dialogs: the relax offer at question 6 while
// the wait runs, the result when the stage ends.
class QuestionPanelComponent : public QethGames::Kiln::Component<QuestionPanelComponent>,
                               public QethGames::Kiln::ILoadable,
                               public QuestionListener
{
public:
    [[nodiscard]] static QuestionPanelComponent* Create(std::shared_ptr<Context> context,
                                                        std::unique_ptr<QuestionFactory> factory);
    ~QuestionPanelComponent() override;
    void OnLoad() override;
    void OnQuestionChanged() override;
    void OnStageStarted() override {}
    void OnStageFinished(bool completed) override;

private:
    // Create has checked the context and the factory.
    QuestionPanelComponent(std::shared_ptr<Context> context, std::unique_ptr<QuestionFactory> factory);

    std::shared_ptr<Context> context_;
    std::unique_ptr<QuestionFactory> factory_;
};

// The result of a won stage: "Descr" and "+reward" on "CoinsText".
class WinDialogComponent : public QethGames::Kiln::Component<WinDialogComponent>,
                           public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static WinDialogComponent* Create(std::shared_ptr<QuestAnsverState> answers,
                                                    std::shared_ptr<TextContext> text,
                                                    std::shared_ptr<Context> context);
    void OnLoad() override;

private:
    WinDialogComponent(std::shared_ptr<QuestAnsverState> answers, std::shared_ptr<TextContext> text,
                       std::shared_ptr<Context> context);

    std::shared_ptr<QuestAnsverState> answers_;
    std::shared_ptr<TextContext> text_;
    std::shared_ptr<Context> context_;
};

// The result of a lost stage: "Descr" and the right answers out of ten on "RightDescr".
class FailDialogComponent : public QethGames::Kiln::Component<FailDialogComponent>,
                            public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static FailDialogComponent* Create(std::shared_ptr<TextContext> text,
                                                     std::shared_ptr<QuestAnsverState> answers);
    void OnLoad() override;

private:
    FailDialogComponent(std::shared_ptr<TextContext> text, std::shared_ptr<QuestAnsverState> answers);

    std::shared_ptr<TextContext> text_;
    std::shared_ptr<QuestAnsverState> answers_;
};

// The campaign's entry: the stage reward, the state timeline ("Lock", "Timer" with "RelaxSkip", "Normal"),
// the wait and the button, refreshed every half second and whenever server time is won or lost.
class StoreItemComponent : public QethGames::Kiln::Component<StoreItemComponent>,
                           public QethGames::Kiln::ILoadable
{
public:
    static constexpr const char* kTimerKey = "DC2TimerAnimation";

    [[nodiscard]] static StoreItemComponent* Create(std::shared_ptr<Context> context,
                                                    std::shared_ptr<TextContext> text);
    ~StoreItemComponent() override;
    void OnLoad() override;
    void UpdateState();
    void UpdateCooldown();

private:
    class Impl;

    StoreItemComponent(std::shared_ptr<Context> context, std::shared_ptr<TextContext> text);

    std::shared_ptr<Context> context_;
    std::shared_ptr<TextContext> text_;
    std::unique_ptr<Impl> impl_;
};

// Plays "Play" on its "Alert" child at each tap of its widget.
class AlertComponent : public QethGames::Kiln::Component<AlertComponent>, public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static AlertComponent* Create();
    void OnLoad() override;

private:
    AlertComponent() = default;

    kiln::Node* alert_ = nullptr;
};

} // namespace Velmora::DailyChallenge2
