// Real input: every pending SDL event becomes the window message Windows would
// have sent, through the framework's one message path.
#pragma once

// Starts counting the close requests SDL queues, so that one its full queue
// drops still closes the window; called once SDL has started.
void DXUTWatchSDLCloseRequests();

// Handles every queued event, then a close request the queue dropped.
void DXUTPumpSDLEvents();
