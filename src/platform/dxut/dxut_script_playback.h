// Scripted input (-input): the events of a frame, fed at its start through the
// same message path as real input.
#pragma once

void DXUTPlayScriptedEvents(int nFrame);
