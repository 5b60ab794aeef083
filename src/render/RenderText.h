// The statistics and help lines in the top-left and bottom-left corners.
#pragma once

void RenderText();
