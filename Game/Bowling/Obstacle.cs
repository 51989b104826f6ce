// An obstacle on the lane; types 0 and 6 throw the ball into the air.
public class Obstacle : GameBehaviour
{
    public int obstacleType;
}
