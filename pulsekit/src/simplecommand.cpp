/*
 * Supplies the empty default that lets subclasses be plain commands.
 */
#include <pulsekit/simplecommand.h>

void SimpleCommand::excute(INotification *)
{
}
