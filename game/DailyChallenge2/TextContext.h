#pragma once

// The quiz campaign's texts: stage titles, questions, answers and results read once from the application's
// localization, the picture names of the questions and answers, the coins and the wait. Every formatter is
// always set; a missing text gives an empty string.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Text/Format.h"
#include "framework/Text/Formatter.h"
#include "game/Quantities/Coins.h"

namespace Velmora
{
class TextContext;
}

namespace Velmora::DailyChallenge2
{

class TextContext
{
public:
    // The application's texts are required (MissingService naming them); without a text of theirs the
    // text is empty and the wait prints its template key.
    explicit TextContext(const std::shared_ptr<Velmora::TextContext>& text);

    QethGames::Text::Formatter<Coins> CoinsFormatter;
    // Element i of "DailyChallengeV2.Mission.Stage".
    QethGames::Text::Formatter<int> StageTitle;
    // Element i of "DailyChallengeV2.Mission4.Work".
    QethGames::Text::Formatter<int> QuestionText;
    // "stage_question", the frame suffix of a question picture.
    QethGames::Text::Formatter<int, int> QuestionImage;
    // "stage_question_answer" with the answer counted from 1.
    QethGames::Text::Formatter<int, int, int> AnswerImage;
    // "q.stage.(question - 1)_answer.(answer + 1)" in "DailyChallengeV2.Mission.Ansvers".
    QethGames::Text::Formatter<int, int, int> AnswerText;
    // A key of "DailyChallengeV2.MissionResult".
    QethGames::Text::Formatter<std::string> ResultText;
    // "CooldownFormat" with the hours, minutes and seconds.
    QethGames::Text::Formatter<double> CooldownText;

private:
    using Texts = std::unordered_map<std::string, std::string>;

    std::shared_ptr<const std::vector<std::string>> titles_;
    std::shared_ptr<const std::vector<std::string>> questions_;
    std::shared_ptr<const Texts> answers_;
    std::shared_ptr<const Texts> results_;
};

} // namespace Velmora::DailyChallenge2
