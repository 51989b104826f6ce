using System;
using KorvaEngine;

// Caching and cached requests as scripts use them.
public static class CachingProbe
{
    public static string Limits()
    {
        Caching.expirationDelay = 20000000;
        long before = Caching.maximumAvailableDiskSpace;
        Caching.maximumAvailableDiskSpace = 100;
        string text = Caching.expirationDelay + " " + Caching.DeleteFromCache("http://h/a.korva3d") + " " +
                      Caching.GetVersionFromCache("http://h/a.korva3d") + " " +
                      (Caching.spaceFree == 100 - Caching.spaceOccupied) + " " + (Caching.spaceAvailable == Caching.spaceFree) + " " +
                      Caching.IsVersionCached("http://h/a.korva3d", 1) + " " + Caching.MarkAsUsed("http://h/a.korva3d", 1) + " " +
                      Caching.CleanNamedCache("../outside") + " " + Caching.enabled + " " + Caching.index.Length;
        Caching.maximumAvailableDiskSpace = before;
        return text;
    }

    // A cached request refuses its raw data.
    public static string RawData()
    {
        WWW request = WWW.LoadFromCacheOrDownload("http://127.0.0.1:9/nothing.korva3d", 3);
        string text = (request.bytes == null) + " " + request.size + " " + request.url;
        request.Dispose();
        return text;
    }
}
