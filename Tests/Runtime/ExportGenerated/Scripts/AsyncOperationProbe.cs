using System;
using System.Globalization;
using System.Reflection;
using KorvaEngine;

// Reads and sets a background load the way scripts do.
public static class AsyncOperationProbe
{
    public static string Describe(AsyncOperation operation)
    {
        try
        {
            return operation.isDone + " " + operation.progress.ToString(CultureInfo.InvariantCulture) + " " +
                   operation.priority + " " + operation.allowSceneActivation;
        }
        catch (NullReferenceException)
        {
            return "null reference";
        }
    }

    public static void Set(AsyncOperation operation, int priority, bool allowSceneActivation)
    {
        operation.priority = priority;
        operation.allowSceneActivation = allowSceneActivation;
    }

    // What the finalizer does.
    public static void Destroy(AsyncOperation operation)
    {
        typeof(AsyncOperation).GetMethod("InternalDestroy", BindingFlags.Instance | BindingFlags.NonPublic)
            .Invoke(operation, null);
    }
}
