sharedServer;
