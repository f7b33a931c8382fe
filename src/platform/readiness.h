#pragma once
// Telling whoever started the program that it is up and answers requests
// to end: the service manager's readiness notice, "READY=1" in one
// datagram to the socket that $NOTIFY_SOCKET names (a path, or with a
// leading '@' a name in the abstract namespace), as services of
// Type=notify send it. Without the variable nothing is sent.

namespace plat {

// Sends the notice once and takes the variable out of the environment, so
// that nothing the program starts later sends it again.
void NotifyReady();

}  // namespace plat
