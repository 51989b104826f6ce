namespace KorvaEngine
{
    // The device generation, from the hardware model identifier.
    public enum iPhoneGeneration
    {
        Unknown = 0,
        IPhone1 = 1,
        IPhone3G = 2,
        IPhone3GS = 3,
        IPodTouch1 = 4,
        IPodTouch2 = 5,
        IPodTouch3 = 6,
        IPad1 = 7,
        IPhone4 = 8,
        IPodTouch4 = 9,
        IPad2 = 10,
        IPhone4S = 11,
        IPad3 = 12,
        IPhone5 = 13,
        IPodTouch5 = 14,
        IPadMini1 = 15,
        IPad4 = 16,
        UnknownIPhone = 10001,
        UnknownIPad = 10002,
        UnknownIPod = 10003,
    }
}
