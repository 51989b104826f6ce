using System;
using KorvaEngine;

// Made by the sample script at run time; answers its message and reports its end.
public class SampleLaneReceiver : MonoBehaviour
{
    void OnSampleMessage(string text)
    {
        Console.WriteLine("SampleLaneReceiver: " + text + " on " + name);
    }

    void OnDestroy()
    {
        Console.WriteLine("SampleLaneReceiver: OnDestroy");
    }
}
