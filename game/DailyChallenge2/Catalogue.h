#pragma once

#include <string>
#include <vector>

#include "game/Quantities/Coins.h"

namespace Velmora::DailyChallenge2
{

struct Answer
{
    // "q.S.Q_answer.N"
    std::string textKey;
    Coins price{0};
    bool correct = false;
    // Choosing it wins the stage outright.
    bool alternativeWin = false;
};

struct Question
{
    int number = 0;
    std::vector<Answer> answers;
    // Result key when answered wrongly; empty gives "question.fail.2".
    std::string failKey;
};

struct Stage
{
    int number = 0;
    Coins reward{0};
    int answerImages = 0;
    bool failOnWrong = false;
    std::vector<Question> questions;
    // Put into the stage purse at the start; 0 means the stage has no purse.
    Coins startCoins{0};
    // Empty gives "question.win.2".
    std::string winKey;
};

// The five stages of the quiz campaign, built once.
const std::vector<Stage>& Stages();

} // namespace Velmora::DailyChallenge2
