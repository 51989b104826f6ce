using System;
using KorvaEngine;

// One pin-hit sound choice: played when the pins in the ball's path and its speed are in range.
[Serializable]
public class BallHitSound
{
    public AudioClip clip;
    public int minPins = 0;
    public int maxPins = 0;
    public float minSpeed = 0.0f;
    public float maxSpeed = 1000.0f;
    public bool withExtra = false;
}
