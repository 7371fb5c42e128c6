#pragma once

// The queries over the buyer age-check log. Keyless: one object serves every question.
class MaxLogsLogic
{
};
