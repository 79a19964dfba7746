// The instance that serves the lobby answers the request "greet" with the room's topic.
self.requestIntercept('greet').onRequest := procedure(sender)
begin
  sender.Response := custom.topic;
end;
