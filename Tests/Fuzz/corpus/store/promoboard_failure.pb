{"location":null,"errorCode":6}
